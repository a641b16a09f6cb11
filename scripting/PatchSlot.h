#pragma once
// Hot-patch slots. Every method, accessor and constructor of a patchable class owns one static
// slot: what the code site is (class, member, whether its signature crosses) and a dense index
// given at registration. The slot holds no patch. A hot-patch script installs one through its
// runtime (HotPatch.Install) into the live registry's table of installed patches, indexed by slot;
// a later registry starts with none, and a runtime that goes takes its patches with it. A method
// opens with the prologue, which reads the current registry's table pointer (null while no patch
// is installed or no registry lives) and nothing more on the no-patch path:
//
//   int ShopProxy::GetPrice(int goodsId) const {
//       KESTROW_PATCHABLE(ShopProxy, GetPrice, goodsId);
//       ...                                   // the host body
//   }
//   ShopProxy::ShopProxy(int page) : m_page(page) {
//       ...
//       KESTROW_PATCHABLE_CONSTRUCTOR(ShopProxy, page);  // last: the patch runs after construction
//   }
//
// A filled slot calls the script function with the object first and then the arguments (all of
// them, in order) and returns its result. When the script fails or returns a value of the wrong
// type, the failure is logged with the script's chunk name and the host body runs for that call.
// Overloads need their own patch names (KESTROW_PATCHABLE_OVERLOAD), statics use
// KESTROW_PATCHABLE_STATIC (KESTROW_PATCHABLE_STATIC_OVERLOAD for an overloaded one). Signatures
// the marshalling layer (ScriptValue.h) cannot carry still compile; installing a patch on them is
// refused with the reason.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/base/LifetimeToken.h"
#include "framework/base/RegistryBase.h"
#include "scripting/ScriptError.h"
#include "scripting/ScriptObject.h"
#include "scripting/ScriptValue.h"

namespace kestrow::scripting {

class PatchBinding;

template <std::size_t N>
struct FixedString {
    char value[N]{};
    constexpr FixedString(const char (&text)[N]) { std::copy_n(text, N, value); }  // NOLINT
    constexpr std::string_view view() const { return std::string_view(value, N - 1); }
};

// One code site's slot: immutable once registered. Thousands exist before main, so a slot keeps
// views of its names (static text: the template arguments of its site) and only the way to say why
// its signature does not cross, which is worked out when an install asks.
class PatchSlot {
public:
    // Empty when the signature crosses, else why it does not.
    using RefusalText = std::string (*)();

    PatchSlot(std::string_view className, std::string_view member, std::type_index owner,
              RefusalText refusal);
    PatchSlot(const PatchSlot&) = delete;
    PatchSlot& operator=(const PatchSlot&) = delete;

    // The patch installed in the live registry for this slot, or nullptr: the prologue's read.
    inline PatchBinding* Installed() const noexcept;

    std::string_view className() const { return m_className; }
    std::string_view member() const { return m_member; }
    // "Class.Member", as logs and errors name the slot.
    std::string name() const;
    std::string refusal() const { return m_refusal(); }
    std::type_index owner() const { return m_owner; }
    // Dense, from 0, in registration order.
    std::uint32_t index() const noexcept { return m_index; }

private:
    std::string_view m_className;
    std::string_view m_member;
    std::type_index m_owner;
    RefusalText m_refusal;
    const std::uint32_t m_index;  // after the names: registration reads them
};

// Every slot of the process by "Class" and "Member": code metadata, filled before main.
class PatchRegistry {
public:
    // The one slot under the names; throws ScriptError when there is none, or several
    // (overloads that share a patch name).
    static PatchSlot& Get(std::string_view className, std::string_view member);
    static std::vector<const PatchSlot*> All();
    static std::size_t Count();

private:
    friend class PatchSlot;
    static std::uint32_t Add(PatchSlot& slot);
};

// The patches installed in one registry, by slot index: a service of that registry, freed with
// it. The runtimes that installed the patches own them; the table only finds them. While it holds
// any, the registry's patch pointer names it, so the prologue reaches it in two reads.
class InstalledPatches {
public:
    explicit InstalledPatches(framework::RegistryBase& registry);
    ~InstalledPatches();
    InstalledPatches(const InstalledPatches&) = delete;
    InstalledPatches& operator=(const InstalledPatches&) = delete;

    // The table of the live registry, made on first use; throws ScriptError when no registry
    // lives (a patch would have nowhere to go).
    static InstalledPatches& OfCurrent();

    PatchBinding* Find(std::uint32_t index) const noexcept {
        return index < m_bySlot.size() ? m_bySlot[index] : nullptr;
    }
    // Puts `binding` in the slot (nullptr empties it).
    void Set(const PatchSlot& slot, PatchBinding* binding);
    // Reads expired once the table (and so its registry) is gone.
    framework::LifetimeWatch Watch() const { return m_lifetime.Watch(); }

private:
    framework::RegistryBase& m_registry;  // the owner
    std::vector<PatchBinding*> m_bySlot;
    std::size_t m_count = 0;
    framework::LifetimeToken m_lifetime;
};

PatchBinding* PatchSlot::Installed() const noexcept {
    // Null too before the root has built a registry and after it is gone.
    const void* table = framework::RegistryBase::CurrentInstalledPatches();
    if (table == nullptr) [[likely]] {
        return nullptr;
    }
    return static_cast<const InstalledPatches*>(table)->Find(m_index);
}

namespace patch_detail {

template <class R>
struct PatchResult {
    using Stored =
        std::conditional_t<std::is_reference_v<R>, std::reference_wrapper<std::remove_reference_t<R>>,
                           std::remove_cv_t<R>>;
    std::optional<Stored> value;
    explicit operator bool() const { return value.has_value(); }
    R Take() {
        if constexpr (std::is_reference_v<R>) {
            return value->get();
        } else {
            return std::move(*value);
        }
    }
};

template <>
struct PatchResult<void> {
    bool done = false;
    explicit operator bool() const { return done; }
    void Take() {}
};

// One host call into an installed patch (implemented by the runtime). Pushes the message handler
// and the function on construction; restores the stack on destruction.
class PatchCall {
public:
    explicit PatchCall(PatchBinding& binding);
    ~PatchCall();
    PatchCall(const PatchCall&) = delete;
    PatchCall& operator=(const PatchCall&) = delete;

    lua_State* state() const { return m_state; }
    script::BorrowScope* scope() { return &*m_scope; }
    // Calls the function with the pushed arguments; false (logged) when the script failed.
    bool Run(int argumentCount, int resultCount);
    void ReportWrongResult(const std::type_info& expected, std::string_view detail);

private:
    PatchBinding& m_binding;
    std::shared_ptr<void> m_keep;
    lua_State* m_state;
    int m_base;
    std::optional<script::BorrowScope> m_scope;
};

std::string DescribeType(const std::type_info& type);

template <class R, class... A>
std::string Refusal() {
    std::string reason;
    if constexpr (!(std::is_void_v<R> ||
                    (!std::is_reference_v<R> && ScriptValue<std::remove_cv_t<R>>::kRead))) {
        reason = "its result type " + DescribeType(typeid(R)) + " cannot come back from a script";
    }
    int index = 0;
    [[maybe_unused]] auto check = [&]<class P>(std::type_identity<P>) {
        ++index;
        if (reason.empty() && !kParamCrosses<P>) {
            reason = "parameter " + std::to_string(index) + " of type " + DescribeType(typeid(P)) +
                     (std::is_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>
                          ? " is an out-parameter and cannot cross to a script"
                          : " cannot cross to a script");
        }
    };
    (check(std::type_identity<A>{}), ...);
    return reason;
}

template <class R, class... A>
inline constexpr bool kCrosses = (std::is_void_v<R> ||
                                  (!std::is_reference_v<R> && ScriptValue<std::remove_cv_t<R>>::kRead)) &&
                                 (kParamCrosses<A> && ...);

// Calls the patch with the object (or nothing, for statics) and the arguments.
template <class R, class... A, class Self, class... P>
PatchResult<R> Invoke(PatchBinding& binding, const ScriptClass* cls, Self self, const P&... args) {
    static_assert(sizeof...(A) == sizeof...(P), "the patch prologue must pass every parameter, in order");
    if constexpr (!kCrosses<R, A...>) {
        return {};  // such a slot is never filled
    } else {
        PatchCall call(binding);
        lua_State* L = call.state();
        int count = 0;
        if constexpr (!std::is_same_v<Self, std::nullptr_t>) {
            script::PushObject(L, self, cls, call.scope());
            ++count;
        }
        (ScriptValue<ScriptParam<A>>::Push(L, args, call.scope()), ...);
        count += static_cast<int>(sizeof...(A));
        if (!call.Run(count, std::is_void_v<R> ? 0 : 1)) {
            return {};
        }
        if constexpr (std::is_void_v<R>) {
            return PatchResult<void>{true};
        } else {
            try {
                auto value = ScriptValue<std::remove_cv_t<R>>::Read(L, -1);
                if (value) {
                    return PatchResult<R>{std::move(value)};
                }
                call.ReportWrongResult(typeid(R), "");
            } catch (const std::exception& e) {
                call.ReportWrongResult(typeid(R), e.what());  // a result table that does not fit
            }
            return {};
        }
    }
}

template <class F>
struct MethodTraits;

template <class R, class C, class... A>
struct MethodTraits<R (C::*)(A...)> {
    using Result = R;
    using Class = C;
    static constexpr bool kStatic = false;
    template <template <class...> class T>
    using Apply = T<R, A...>;
};
template <class R, class C, class... A>
struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MethodTraits<R (C::*)(A...) noexcept> : MethodTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MethodTraits<R (C::*)(A...) const noexcept> : MethodTraits<R (C::*)(A...)> {};
template <class R, class... A>
struct MethodTraits<R (*)(A...)> {
    using Result = R;
    using Class = void;
    static constexpr bool kStatic = true;
    template <template <class...> class T>
    using Apply = T<R, A...>;
};
template <class R, class... A>
struct MethodTraits<R (*)(A...) noexcept> : MethodTraits<R (*)(A...)> {};

template <class R, class... A>
struct Signature {
    static std::string RefusalText() { return Refusal<R, A...>(); }
    template <class Self, class... P>
    static PatchResult<R> Call(PatchBinding& binding, const ScriptClass* cls, Self self, const P&... args) {
        return Invoke<R, A...>(binding, cls, self, args...);
    }
};

}  // namespace patch_detail

// The slot of one method (or static) `Method` of the class named `ClassName`.
template <class Owner, auto Method, FixedString ClassName, FixedString Member>
struct MethodPatch {
    using Traits = patch_detail::MethodTraits<decltype(Method)>;
    using Sig = typename Traits::template Apply<patch_detail::Signature>;

    static inline PatchSlot slot{ClassName.view(), Member.view(), std::type_index(typeid(Owner)),
                                 &Sig::RefusalText};

    static const ScriptClass* Class() {
        static const ScriptClass* cls = &ScriptClass::Of<Owner>(ClassName.view());
        return cls;
    }
    template <class Self, class... P>
    static auto Call(PatchBinding& binding, Self self, const P&... args) {
        return Sig::Call(binding, Class(), self, args...);
    }
};

// The call into an installed patch, kept out of line and cold so that the method around the
// prologue stays as small as its body: the no-patch path is two loads and one test.
template <class Slot, class Self, class... P>
[[gnu::cold, gnu::noinline]] auto RunPatch(PatchBinding& binding, Self self, const P&... args) {
    return Slot::Call(binding, self, args...);
}

// The slot of one constructor signature; it runs after the constructor's own body.
template <class Owner, FixedString ClassName, FixedString Member, class... A>
struct ConstructorPatch {
    static inline PatchSlot slot{ClassName.view(), Member.view(), std::type_index(typeid(Owner)),
                                 &patch_detail::Refusal<void, A...>};
};

template <class Owner, FixedString ClassName, class... P>
[[gnu::cold, gnu::noinline]] void RunConstructorPatchCold(PatchBinding& binding, Owner* self,
                                                          const P&... args) {
    patch_detail::Invoke<void, ScriptParam<P>...>(binding, &ScriptClass::Of<Owner>(ClassName.view()), self,
                                                  args...);
}

template <class Owner, FixedString ClassName, FixedString Member, class... P>
void RunConstructorPatch(Owner* self, const P&... args) {
    using Slot = ConstructorPatch<Owner, ClassName, Member, ScriptParam<P>...>;
    if (PatchBinding* binding = Slot::slot.Installed()) [[unlikely]] {
        RunConstructorPatchCold<Owner, ClassName>(*binding, self, args...);
    }
}

namespace patch_detail {

// What a script's argument is read into: a view is read as the string it views, which lives for
// the call it is passed to.
template <class A>
using ReadParam =
    std::conditional_t<std::is_same_v<ScriptParam<A>, std::string_view>, std::string, ScriptParam<A>>;

template <class A>
ReadParam<A> ReadArgument(lua_State* L, int index) {
    auto value = ScriptValue<ReadParam<A>>::Read(L, index);
    if (!value) {
        throw ScriptError("bad argument " + std::to_string(index - 1) + ": " + DescribeType(typeid(A)) +
                          " expected, got " + stack::TypeName(L, index));
    }
    return std::move(*value);
}

template <class Owner, auto Method, class R, class... A>
int CallBound(lua_State* L, void* self, R (*)(A...)) {
    if (stack::Top(L) - 1 != static_cast<int>(sizeof...(A))) {
        throw ScriptError("wrong number of arguments: " + std::to_string(sizeof...(A)) + " expected");
    }
    // Arguments start at 2, after the object.
    auto args = [L]<std::size_t... I>(std::index_sequence<I...>) {
        return std::tuple<ReadParam<A>...>{ReadArgument<A>(L, static_cast<int>(I) + 2)...};
    }
    (std::index_sequence_for<A...>{});
    auto call = [&](auto&&... a) -> decltype(auto) {
        return std::invoke(Method, static_cast<Owner*>(self), std::forward<decltype(a)>(a)...);
    };
    if constexpr (std::is_void_v<R>) {
        std::apply(call, std::move(args));
        return 0;
    } else {
        ScriptValue<std::remove_cvref_t<R>>::Push(L, std::apply(call, std::move(args)), nullptr);
        return 1;
    }
}

template <class F>
struct FreeSignature;
template <class R, class C, class... A>
struct FreeSignature<R (C::*)(A...)> {
    using Type = R (*)(A...);
};
template <class R, class C, class... A>
struct FreeSignature<R (C::*)(A...) const> {
    using Type = R (*)(A...);
};

template <class Owner, auto Method>
int BoundThunk(lua_State* L, void* self) {
    return CallBound<Owner, Method>(L, self, typename FreeSignature<decltype(Method)>::Type{});
}

// Calls the base-call companion `Call` (a captureless generic lambda over the object and the
// arguments) with the arguments of the override R(A...), read from the script's stack.
template <class Owner, class Call, class R, class... A>
int CallBaseCompanion(lua_State* L, void* self) {
    if (stack::Top(L) - 1 != static_cast<int>(sizeof...(A))) {
        throw ScriptError("wrong number of arguments: " + std::to_string(sizeof...(A)) + " expected");
    }
    auto args = [L]<std::size_t... I>(std::index_sequence<I...>) {
        return std::tuple<ReadParam<A>...>{ReadArgument<A>(L, static_cast<int>(I) + 2)...};
    }
    (std::index_sequence_for<A...>{});
    auto call = [self](auto&&... a) -> decltype(auto) {
        return Call{}(*static_cast<Owner*>(self), std::forward<decltype(a)>(a)...);
    };
    if constexpr (std::is_void_v<R>) {
        std::apply(call, std::move(args));
        return 0;
    } else {
        ScriptValue<std::remove_cvref_t<R>>::Push(L, std::apply(call, std::move(args)), nullptr);
        return 1;
    }
}

template <class R, class... A>
struct CrossesTrait : std::bool_constant<kCrosses<R, A...>> {};

template <class Owner, class Call, class R, class... A>
struct BaseCompanion {
    // The signature is looked at only for a class with a companion: elsewhere its types may be
    // declared only.
    static constexpr bool kHas =
        std::conjunction_v<std::is_invocable<Call, Owner&, A...>, CrossesTrait<R, A...>>;
    static bool Bind(std::string_view className, std::string_view name) {
        if constexpr (kHas) {
            ScriptClass::Of<Owner>(className).AddMethod(name, &CallBaseCompanion<Owner, Call, R, A...>);
        }
        return true;
    }
};

}  // namespace patch_detail

// Makes the base-call companion of an override (when its class has one, and the signature
// crosses) a method scripts call on the class's objects, under "Base" + the member's name. The
// prologue names it, so every slotted override's companion is bound before main.
template <class Owner, auto Method, FixedString ClassName, FixedString Name, class Call>
struct BaseCallBinding {
    using Traits = patch_detail::MethodTraits<decltype(Method)>;
    template <class R, class... A>
    using Companion = patch_detail::BaseCompanion<Owner, Call, R, A...>;
    using Of = typename Traits::template Apply<Companion>;
    // Constant (no start-up work) for the overrides without a companion.
    static inline const bool bound = Of::kHas ? Of::Bind(ClassName.view(), Name.view()) : false;
};

}  // namespace kestrow::scripting

#define KESTROW_PATCHABLE_IMPL(Class, Pointer, Name, Self, ...)                                  \
    using KestrowPatchSlot_ = ::kestrow::scripting::MethodPatch<Class, Pointer, #Class, Name>;   \
    if (::kestrow::scripting::PatchBinding* kestrowPatch_ = KestrowPatchSlot_::slot.Installed()) \
        [[unlikely]] {                                                                           \
        if (auto kestrowResult_ = ::kestrow::scripting::RunPatch<KestrowPatchSlot_>(             \
                *kestrowPatch_, Self __VA_OPT__(, ) __VA_ARGS__)) {                              \
            return kestrowResult_.Take();                                                        \
        }                                                                                        \
    }                                                                                            \
    static_assert(true)

// Opens a patchable instance method; pass every parameter in order. It also binds the method's
// base-call companion for scripts, when the class has one (KESTROW_BASE_CALL).
#define KESTROW_PATCHABLE(Class, Method, ...)                                                           \
    [[maybe_unused]] constexpr auto kestrowBaseCall_ = [](auto& kestrowSelf_, auto&&... kestrowArgs_)   \
        -> decltype(kestrowSelf_.Base##Method(std::forward<decltype(kestrowArgs_)>(kestrowArgs_)...)) { \
        return kestrowSelf_.Base##Method(std::forward<decltype(kestrowArgs_)>(kestrowArgs_)...);        \
    };                                                                                                  \
    (void)::kestrow::scripting::BaseCallBinding<Class, &Class::Method, #Class, "Base" #Method,          \
                                                decltype(kestrowBaseCall_)>::bound;                     \
    KESTROW_PATCHABLE_IMPL(Class, &Class::Method, #Method, this __VA_OPT__(, ) __VA_ARGS__)
// Opens one overload of a method under its own patch name; Pointer names the overload
// (static_cast<int (Class::*)(int)>(&Class::Method)).
#define KESTROW_PATCHABLE_OVERLOAD(Class, Pointer, Name, ...) \
    KESTROW_PATCHABLE_IMPL(Class, Pointer, Name, this __VA_OPT__(, ) __VA_ARGS__)
// Opens a patchable static method (the script gets no object).
#define KESTROW_PATCHABLE_STATIC(Class, Method, ...) \
    KESTROW_PATCHABLE_IMPL(Class, &Class::Method, #Method, nullptr __VA_OPT__(, ) __VA_ARGS__)
// Opens one overload of a static method under its own patch name; Pointer names the overload
// (static_cast<int (*)(int)>(&Class::Method)).
#define KESTROW_PATCHABLE_STATIC_OVERLOAD(Class, Pointer, Name, ...) \
    KESTROW_PATCHABLE_IMPL(Class, Pointer, Name, nullptr __VA_OPT__(, ) __VA_ARGS__)
// Closes a patchable constructor (patch name "ctor"); pass every parameter in order.
#define KESTROW_PATCHABLE_CONSTRUCTOR(Class, ...) \
    ::kestrow::scripting::RunConstructorPatch<Class, #Class, "ctor">(this __VA_OPT__(, ) __VA_ARGS__)
#define KESTROW_PATCHABLE_CONSTRUCTOR_NAMED(Class, Name, ...) \
    ::kestrow::scripting::RunConstructorPatch<Class, #Class, Name>(this __VA_OPT__(, ) __VA_ARGS__)

// Lets scripts call a member on objects of the class (`obj:Method(...)`), for instance a base-call
// companion. Use once at namespace scope in the class's source file.
#define KESTROW_SCRIPT_METHOD(Class, Method)                                                   \
    [[maybe_unused]] static const bool kestrowBound_##Class##_##Method =                       \
        (::kestrow::scripting::ScriptClass::Of<Class>(#Class).AddMethod(                       \
             #Method, &::kestrow::scripting::patch_detail::BoundThunk<Class, &Class::Method>), \
         true)

// Declares a base-call companion `BaseMethod` that runs BaseClass's implementation of an override,
// whatever its parameters and result, so a patch that replaces the override can still reach the
// base behaviour (`return self:BaseIsReady()`). The override's prologue binds it for scripts.
#define KESTROW_BASE_CALL(BaseClass, Method)                                               \
    template <class... KestrowArgs_>                                                       \
    auto Base##Method(KestrowArgs_&&... kestrowArgs_)                                      \
        ->decltype(this->BaseClass::Method(std::forward<KestrowArgs_>(kestrowArgs_)...)) { \
        return BaseClass::Method(std::forward<KestrowArgs_>(kestrowArgs_)...);             \
    }
