#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "framework/base/Errors.h"
#include "framework/base/FrameworkLog.h"
#include "framework/base/RegistryBase.h"
#include "framework/storage/DocumentFit.h"
#include "framework/storage/ILocalDataSerializer.h"

namespace kestrow::framework::IO {

// The one static entry point for data kept on the device between runs: every call goes to the
// installed back end, a service of the registry (the game installs one before its first call; it
// goes with the registry). Without a back end, Gets give their defaults, writes are dropped, and
// an error is logged. Main thread only.
//
// Documents of a type T use nlohmann's to_json/from_json of T, declared with
// KESTROW_LOCAL_DOCUMENT so that a document is checked to fit T before it is converted.
class LocalDataUtil {
public:
    static ILocalDataSerializer* handler() {
        const RegistryBase* registry = ServedRegistry();
        return registry != nullptr
                   ? static_cast<ILocalDataSerializer*>(registry->FindService(typeid(ILocalDataSerializer)))
                   : nullptr;
    }
    // Installs (or, with none, removes) the registry's back end. Throws when one is given while
    // no registry lives.
    static void SetHandler(std::unique_ptr<ILocalDataSerializer> handler) {
        RegistryBase* registry = ServedRegistry();
        if (registry == nullptr) {
            if (handler) {
                throw InvalidOperationError("local data needs a registry");
            }
            return;
        }
        if (handler) {
            registry->SetService(typeid(ILocalDataSerializer),
                                 std::shared_ptr<ILocalDataSerializer>(std::move(handler)));
        } else {
            registry->TakeService(typeid(ILocalDataSerializer));
        }
    }

    static void Set(std::string_view category, std::int32_t value) {
        if (auto* h = Handler())
            h->Set(category, value);
    }
    static void Set(std::string_view category, std::string_view value) {
        if (auto* h = Handler())
            h->Set(category, value);
    }
    static void Set(std::string_view category, const char* value) {
        Set(category, std::string_view(value ? value : ""));
    }
    static void Set(std::string_view category, const std::string& value) {
        Set(category, std::string_view(value));
    }
    static void Set(std::string_view category, std::int64_t value) {
        if (auto* h = Handler())
            h->Set(category, value);
    }
    static void Set(std::string_view category, float value) {
        if (auto* h = Handler())
            h->Set(category, value);
    }
    static void Set(std::string_view category, bool value) {
        if (auto* h = Handler())
            h->Set(category, value);
    }

    static std::int32_t Get(std::string_view category, std::int32_t defaultValue) {
        auto* h = Handler();
        return h ? h->Get(category, defaultValue) : defaultValue;
    }
    static std::int64_t Get(std::string_view category, std::int64_t defaultValue) {
        auto* h = Handler();
        return h ? h->Get(category, defaultValue) : defaultValue;
    }
    static bool Get(std::string_view category, bool defaultValue) {
        auto* h = Handler();
        return h ? h->Get(category, defaultValue) : defaultValue;
    }
    static float Get(std::string_view category, float defaultValue) {
        auto* h = Handler();
        return h ? h->Get(category, defaultValue) : defaultValue;
    }
    static std::string Get(std::string_view category, std::string_view defaultValue) {
        auto* h = Handler();
        return h ? h->Get(category, defaultValue) : std::string(defaultValue);
    }
    static std::string Get(std::string_view category, const char* defaultValue) {
        return Get(category, std::string_view(defaultValue ? defaultValue : ""));
    }
    static std::string Get(std::string_view category, const std::string& defaultValue) {
        return Get(category, std::string_view(defaultValue));
    }
    static engine::Vector2 Get(std::string_view name, engine::Vector2 defaultPos) {
        auto* h = Handler();
        return h ? h->Get(name, defaultPos) : defaultPos;
    }

    static bool Exists(std::string_view category) {
        auto* h = Handler();
        return h != nullptr && h->Exists(category);
    }
    static void Delete(std::string_view category) {
        if (auto* h = Handler())
            h->Delete(category);
    }
    static bool ExistsFile(std::string_view category) {
        auto* h = Handler();
        return h != nullptr && h->ExistsFile(category);
    }
    static void DeleteFile(std::string_view category) {
        if (auto* h = Handler())
            h->DeleteFile(category);
    }

    // Stores the object as the category's document.
    template <class T>
    static void Set(std::string_view category,
                    const T& obj) requires(!std::is_arithmetic_v<T> &&
                                           !std::is_convertible_v<const T&, std::string_view>) {
        if (auto* h = Handler())
            h->SetDocument(category, nlohmann::json(obj));
    }

    // The stored document read back; nothing when none is stored or it cannot be read as a T
    // (the reason is logged).
    template <class T>
    static std::optional<T> Get(std::string_view category) {
        auto* h = Handler();
        if (h == nullptr) {
            return std::nullopt;
        }
        auto document = h->GetDocument(category);
        if (!document) {
            return std::nullopt;
        }
        return Convert<T>(*document, category);
    }

    template <class T>
    static std::string ToJson(const T& obj, bool pretty) {
        auto* h = Handler();
        return h ? h->ToJson(nlohmann::json(obj), pretty) : std::string();
    }

    template <class T>
    static std::optional<T> FromJson(std::string_view json) {
        auto* h = Handler();
        if (h == nullptr) {
            return std::nullopt;
        }
        auto document = h->FromJson(json);
        if (!document) {
            return std::nullopt;
        }
        return Convert<T>(*document, "JSON text");
    }

private:
    // The static calls serve the client whose frame runs (the current registry): the data
    // model's files are written from plain classes nobody hands a store to. The one read of it.
    static RegistryBase* ServedRegistry() { return RegistryBase::Current(); }

    static ILocalDataSerializer* Handler() {
        ILocalDataSerializer* installed = handler();
        if (installed == nullptr) {
            LogFrameworkError("local data used before a storage back end was installed");
        }
        return installed;
    }

    // Checked first: nlohmann's conversion of a number out of its member's range is undefined.
    template <class T>
    static std::optional<T> Convert(const nlohmann::json& document, std::string_view what) {
        if (auto why = document_detail::Fits<T>(document)) {
            LogFrameworkError("local document \"" + std::string(what) + "\" does not fit its type: " + *why);
            return std::nullopt;
        }
        try {
            return document.get<T>();
        } catch (const nlohmann::json::exception& e) {
            LogFrameworkError("local document \"" + std::string(what) +
                              "\" does not fit its type: " + e.what());
            return std::nullopt;
        }
    }
};

}  // namespace kestrow::framework::IO
