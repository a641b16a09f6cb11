#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "GameServerInfos.pb.h"
#include "app/events/EventNames.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::app::event {

// Button flags of a message box.
enum class EMessageBoxStyle : std::int32_t {
    None = 0,
    Close = 1,
    OK = 2,
    Cancel = 4,
    Buy = 8,
    ReturnID = 16,
    Seconds = 32,
    DontCloseByButton = 1048576,
    OKClose = 3,
    CancelClose = 5,
    OKCancelClose = 7,
    BuyClose = 9,
    BuyCancelClose = 13,
};

enum class EMessageBoxType : std::int32_t { Normal = 0, Image = 1 };

enum class EMessageBoxResult : std::int32_t { OK = 0, Cancel = 1, Close = 2, ID = 3, None = 4 };

// The user's answer to one box. `generation` names this showing of the box: a later hide or
// update of the box by `id` carries it (Update(id, generation)), so it never reaches a later
// request that reused the box.
struct MessageBoxResult {
    MessageBoxResult(std::int32_t id_, EMessageBoxResult result_, std::uint32_t generation_ = 0)
        : id(id_), result(result_), generation(generation_) {}
    std::int32_t id;
    EMessageBoxResult result;
    std::uint32_t generation;
};

// A message box request: the body of the show and hide events. One shared instance is
// refilled by every fill, so showing a box allocates nothing beyond its texts; a receiver
// copies what it keeps past its handler. Named as the box component (app::MessageBox) is: the
// event namespace keeps the two apart.
class MessageBox : public names::MessageBoxEvent {
public:
    using Anchor = engine::ui::TextAnchor;
    using ResultCallback = framework::Callback<MessageBoxResult>;

    std::int32_t id = -1;
    std::uint32_t generation = 0;  // with id: the showing of that box the request is for
    std::string title;
    std::string message;
    std::string imageName;
    std::string btnOKText;
    std::string btnCancelText;
    std::string btnOKDesc;
    std::string btnCancelDesc;
    EMessageBoxType type = EMessageBoxType::Normal;
    EMessageBoxStyle style = EMessageBoxStyle::OKClose;
    ResultCallback callback;
    std::int32_t priceType = 0;  // a currency of the data model
    Anchor textAlignment = Anchor::MiddleCenter;
    std::int64_t price = 0;
    std::vector<std::any> placeHolder;  // never touched by a fill
    // Goods listed in the box, as the server's records (the hall's goods row shows them).
    std::vector<::message::GainModel> gains;
    bool isSystem = false;
    // No way on is left after this box (a refused login, a kick-out, a time-out that quits): a
    // run nobody attends ends with its text instead of closing it.
    bool endsRun = false;

    static constexpr std::string_view kDefaultTitle = "COMMON_MESSAGE_TITLE";

    static MessageBox& Instance();

    static MessageBox& _Get(std::string_view title, std::string_view message, bool isSystem = false,
                            std::optional<std::string_view> btnText = std::nullopt,
                            EMessageBoxType type = EMessageBoxType::Normal,
                            EMessageBoxStyle style = EMessageBoxStyle::OKClose,
                            Anchor textAlignment = Anchor::MiddleCenter, ResultCallback callback = nullptr);
    static MessageBox& Get(std::string_view title, std::string_view message,
                           std::optional<std::string_view> btnText = std::nullopt, bool isSystem = false,
                           EMessageBoxType type = EMessageBoxType::Normal,
                           EMessageBoxStyle style = EMessageBoxStyle::OKClose,
                           Anchor textAlignment = Anchor::MiddleCenter, ResultCallback callback = nullptr);
    static MessageBox& Get(std::string_view title, std::string_view message, bool isSystem,
                           ResultCallback callback);
    // A price box with the buy button.
    static MessageBox& Get(std::string_view title, std::string_view content, std::int32_t priceType,
                           std::int64_t amount, ResultCallback callback);
    // A box listing goods, OK and cancel by default.
    static MessageBox& Get(std::string_view title, std::string_view content,
                           std::span<const ::message::GainModel> gains, ResultCallback callback,
                           EMessageBoxStyle style = EMessageBoxStyle::OKCancelClose,
                           std::optional<std::string_view> btnText = std::nullopt);
    // The box for the result code of a refused request: the message status table gives the
    // texts; a code without a row shows its digits.
    static MessageBox& Get(std::int32_t errorCode, std::optional<std::string_view> title = std::nullopt,
                           std::optional<std::string_view> btnText = std::nullopt, bool isSystem = false,
                           EMessageBoxType type = EMessageBoxType::Image,
                           EMessageBoxStyle style = EMessageBoxStyle::OKClose,
                           ResultCallback callback = nullptr);
    // The request just filled, marked as a box that ends an unattended run.
    MessageBox& EndsRun() {
        endsRun = true;
        return *this;
    }
    // Names one showing of a box (as its answers report it) for a hide or an update.
    static MessageBox& Update(std::int32_t id, std::uint32_t generation);

    // Each fills the shared request and shows it through the bus of `context`'s registry
    // (nowhere without one).
    static void Show(const framework::Context& context, std::string_view title, std::string_view content,
                     EMessageBoxStyle style, ResultCallback callback, bool isSystem = false,
                     std::optional<std::string_view> btnText = std::nullopt,
                     Anchor textAnchor = Anchor::MiddleCenter);
    static void Show(const framework::Context& context, std::string_view title, std::string_view content,
                     bool isSystem = false);
    static void Show(const framework::Context& context, std::string_view title, std::string_view content,
                     std::int32_t priceType, std::int64_t price, ResultCallback callback);
    static void Show(const framework::Context& context, std::string_view title, std::string_view content,
                     std::span<const ::message::GainModel> gains, ResultCallback callback,
                     EMessageBoxStyle style = EMessageBoxStyle::OKCancelClose,
                     std::optional<std::string_view> btnText = std::nullopt);

private:
    static void Send(const framework::Context& context);
};

}  // namespace kestrow::app::event
