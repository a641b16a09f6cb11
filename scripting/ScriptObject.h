#pragma once
// Host objects as scripts see them. A script never holds a raw pointer that can outlive its
// target: an engine object travels as an engine handle (reads empty once destroyed), a registry
// object (proxy, controller) as a weak reference, and any other object is lent for one call only
// and reads empty once that call has returned.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "scripting/LuaStack.h"

namespace kestrow::scripting {

// The script-callable members of one host class (base-call companions and other bound members).
// Code metadata, process-wide: a record holds what the code registers (the script name and the
// member thunks, the same each time a runtime opens) and never a runtime's or registry's state.
class ScriptClass {
public:
    // Reads arguments from index 2 on, pushes results, returns their count; throws on misuse.
    using Thunk = int (*)(lua_State* L, void* self);

    // The class record of a type, made on first use under its script name.
    static ScriptClass& Of(std::type_index type, std::string_view name);
    template <class T>
    static ScriptClass& Of(std::string_view name) {
        return Of(std::type_index(typeid(T)), name);
    }
    // The record of a type, or nullptr when the type was never named.
    static const ScriptClass* Find(std::type_index type);

    const std::string& name() const { return m_name; }
    void AddMethod(std::string_view name, Thunk thunk) { m_methods[std::string(name)] = thunk; }
    Thunk FindMethod(std::string_view name) const;

    // An engine class a higher layer names: the object as the class's own pointer, so code that
    // holds only its base can push it as its class (nullptr when it is not one).
    using FromObject = void* (*)(engine::Object* object);
    template <class T>
    requires std::is_base_of_v<engine::Object, T>
    static ScriptClass& OfObject(std::string_view name) {
        ScriptClass& cls = Of<T>(name);
        cls.m_fromObject = [](engine::Object* object) -> void* { return dynamic_cast<T*>(object); };
        return cls;
    }
    void* TakeObject(engine::Object* object) const {
        return m_fromObject != nullptr ? m_fromObject(object) : nullptr;
    }

private:
    explicit ScriptClass(std::string name) : m_name(std::move(name)) {}

    std::string m_name;
    std::unordered_map<std::string, Thunk> m_methods;
    FromObject m_fromObject = nullptr;
};

// The payload of an object userdata.
struct ObjectRef {
    enum class Kind : unsigned char { Engine, Shared, Borrowed };

    Kind kind = Kind::Borrowed;
    const ScriptClass* cls = nullptr;
    void* target = nullptr;                              // the object as its static type
    std::shared_ptr<engine::detail::HandleBlock> block;  // Engine
    std::weak_ptr<const void> owner;                     // Shared

    // The live target, or nullptr once it is gone (or lent and returned).
    void* Resolve() const;
};

namespace script {

// Registers the object metatable on a state (done by the runtime).
void OpenObjects(lua_State* L);

ObjectRef* PushRef(lua_State* L, ObjectRef ref);
// The payload of an object userdata at the index, or nullptr for any other value.
ObjectRef* ToRef(lua_State* L, int index);

// An object lent for the duration of a host call; the scope takes it back.
class BorrowScope {
public:
    explicit BorrowScope(lua_State* L) : m_state(L) {}
    ~BorrowScope();
    BorrowScope(const BorrowScope&) = delete;
    BorrowScope& operator=(const BorrowScope&) = delete;
    void PushBorrowed(void* target, const ScriptClass* cls);

private:
    lua_State* m_state;
    std::vector<int> m_refs;
};

template <class T>
const ScriptClass* ClassOf() {
    return ScriptClass::Find(std::type_index(typeid(T)));
}

// Pushes `object` in the strongest form its type allows; lent objects go through `scope`.
template <class T>
void PushObject(lua_State* L, T* object, const ScriptClass* cls, BorrowScope* scope) {
    if (object == nullptr) {
        stack::PushNil(L);
        return;
    }
    using Plain = std::remove_const_t<T>;
    void* target = const_cast<Plain*>(object);
    if constexpr (std::is_base_of_v<engine::Object, Plain>) {
        engine::Handle<Plain> handle(const_cast<Plain*>(object));
        PushRef(L, ObjectRef{ObjectRef::Kind::Engine, cls, target, handle.Block(), {}});
        return;
    } else {
        if constexpr (requires { object->weak_from_this(); }) {
            std::weak_ptr<const void> owner = object->weak_from_this();
            if (!owner.expired()) {
                PushRef(L, ObjectRef{ObjectRef::Kind::Shared, cls, target, nullptr, std::move(owner)});
                return;
            }
        }
        if (scope == nullptr) {
            stack::PushNil(L);
            return;
        }
        scope->PushBorrowed(target, cls);
    }
}

}  // namespace script
}  // namespace kestrow::scripting
