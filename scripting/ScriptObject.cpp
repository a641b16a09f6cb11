/*
 * Presents host objects to Lua as userdata that each hold an ObjectRef. One shared metatable
 * routes indexing, calls, equality and printing through that payload, and a target that is gone
 * gives an error or a "gone" text. Indexing finds the method in the object's ScriptClass and
 * returns a closure; liveness is tested only when the closure is called. OpenObjects must run on a
 * state before PushRef, which attaches the metatable by name.
 */
#include "scripting/ScriptObject.h"

#include <map>
#include <new>

#include "scripting/LuaSupport.h"

namespace kestrow::scripting {

namespace {

constexpr const char* kObjectMeta = "kestrow.object";

// Records sit behind unique_ptr and are never erased, so the raw ScriptClass pointers in
// ObjectRefs and closures stay valid as the map grows.
std::map<std::type_index, std::unique_ptr<ScriptClass>>& Classes() {
    static std::map<std::type_index, std::unique_ptr<ScriptClass>> classes;
    return classes;
}

// Lua frees the userdata's memory itself; only the destructor is run here, to release the handle
// block and the weak reference.
int ObjectGc(lua_State* L) {
    if (auto* ref = static_cast<ObjectRef*>(luaL_testudata(L, 1, kObjectMeta))) {
        ref->~ObjectRef();
    }
    return 0;
}

int CallMethodBody(lua_State* L) {
    auto thunk = reinterpret_cast<ScriptClass::Thunk>(lua_touserdata(L, lua_upvalueindex(1)));
    const auto* cls = static_cast<const ScriptClass*>(lua_touserdata(L, lua_upvalueindex(2)));
    const ObjectRef* ref = script::ToRef(L, 1);
    // The thunk takes an untyped pointer, so the class record must match exactly: a.Method(b) with
    // b of another class stops here.
    if (ref == nullptr || ref->cls != cls) {
        throw ScriptError("a method of " + cls->name() + " was called without its object (use ':')");
    }
    // A registry object is owned elsewhere; hold it for the call, since the method itself may drop
    // its last owner (a proxy that unregisters itself).
    std::shared_ptr<const void> keep;
    if (ref->kind == ObjectRef::Kind::Shared) {
        keep = ref->owner.lock();
    }
    // For a shared object lock() both tests and holds it; Resolve would only test, leaving nothing
    // to keep the object alive during the thunk.
    void* self = ref->kind == ObjectRef::Kind::Shared ? (keep ? ref->target : nullptr) : ref->Resolve();
    if (self == nullptr) {
        throw ScriptError("the " + cls->name() + " object is gone");
    }
    return thunk(L, self);
}

int ObjectIndex(lua_State* L) {
    const ObjectRef* ref = script::ToRef(L, 1);
    if (ref == nullptr || ref->cls == nullptr || lua_type(L, 2) != LUA_TSTRING) {
        return 0;
    }
    ScriptClass::Thunk found = ref->cls->FindMethod(lua::ToView(L, 2));
    if (found == nullptr) {
        return 0;
    }
    // A plain function pointer carried as light userdata.
    static_assert(sizeof(void*) >= sizeof(ScriptClass::Thunk));
    lua_pushlightuserdata(L, reinterpret_cast<void*>(found));
    lua_pushlightuserdata(L, const_cast<ScriptClass*>(ref->cls));
    lua_pushcclosure(L, &lua::Guarded<CallMethodBody>, 2);
    return 1;
}

int ObjectToString(lua_State* L) {
    const ObjectRef* ref = script::ToRef(L, 1);
    const char* name = ref != nullptr && ref->cls != nullptr ? ref->cls->name().c_str() : "object";
    if (ref == nullptr || ref->Resolve() == nullptr) {
        lua_pushfstring(L, "%s (gone)", name);
    } else {
        lua_pushfstring(L, "%s: %p", name, ref->target);
    }
    return 1;
}

int ObjectEq(lua_State* L) {
    const ObjectRef* a = script::ToRef(L, 1);
    const ObjectRef* b = script::ToRef(L, 2);
    // Each push makes a new userdata, so two values for one object are equal only through this.
    // Gone objects never match here, even with the same stored address.
    lua_pushboolean(L, a != nullptr && b != nullptr && a->target == b->target && a->Resolve() != nullptr &&
                           b->Resolve() != nullptr);
    return 1;
}

}  // namespace

ScriptClass& ScriptClass::Of(std::type_index type, std::string_view name) {
    auto& entry = Classes()[type];
    // The first name given to a type stays; a later call with another name gets the existing
    // record.
    if (!entry) {
        entry.reset(new ScriptClass(std::string(name)));
    }
    return *entry;
}

const ScriptClass* ScriptClass::Find(std::type_index type) {
    auto it = Classes().find(type);
    return it != Classes().end() ? it->second.get() : nullptr;
}

ScriptClass::Thunk ScriptClass::FindMethod(std::string_view name) const {
    auto it = m_methods.find(std::string(name));
    return it != m_methods.end() ? it->second : nullptr;
}

void* ObjectRef::Resolve() const {
    switch (kind) {
        case Kind::Engine:
            // The block serves only as the liveness test; the pointer returned is the one stored
            // at push time.
            return block && block->target != nullptr ? target : nullptr;
        case Kind::Shared:
            return owner.expired() ? nullptr : target;
        case Kind::Borrowed:
            return target;
    }
    return nullptr;
}

namespace script {

void OpenObjects(lua_State* L) {
    luaL_newmetatable(L, kObjectMeta);
    lua_pushcfunction(L, &ObjectGc);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, &ObjectIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, &ObjectToString);
    lua_setfield(L, -2, "__tostring");
    lua_pushcfunction(L, &ObjectEq);
    lua_setfield(L, -2, "__eq");
    // With this field set, getmetatable gives a script the string instead of the table, so it
    // cannot call __gc by hand and destroy a payload twice.
    lua_pushliteral(L, "locked");
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);
}

ObjectRef* PushRef(lua_State* L, ObjectRef ref) {
    void* memory = lua_newuserdatauv(L, sizeof(ObjectRef), 0);
    auto* placed = new (memory) ObjectRef(std::move(ref));
    // Attached only after construction, so __gc never meets raw memory.
    luaL_setmetatable(L, kObjectMeta);
    return placed;
}

ObjectRef* ToRef(lua_State* L, int index) {
    return static_cast<ObjectRef*>(luaL_testudata(L, index, kObjectMeta));
}

void BorrowScope::PushBorrowed(void* target, const ScriptClass* cls) {
    PushRef(m_state, ObjectRef{ObjectRef::Kind::Borrowed, cls, target, nullptr, {}});
    // luaL_ref pops this copy into the registry, which keeps the userdata reachable until the
    // scope ends; the original stays on the stack for the caller.
    lua_pushvalue(m_state, -1);
    m_refs.push_back(luaL_ref(m_state, LUA_REGISTRYINDEX));
}

BorrowScope::~BorrowScope() {
    for (int ref : m_refs) {
        lua_rawgeti(m_state, LUA_REGISTRYINDEX, ref);
        if (ObjectRef* lent = ToRef(m_state, -1)) {
            // Whatever copies a script kept are the same userdata, so clearing this one target
            // makes them all read as gone.
            lent->target = nullptr;
        }
        lua_pop(m_state, 1);
        luaL_unref(m_state, LUA_REGISTRYINDEX, ref);
    }
}

}  // namespace script
}  // namespace kestrow::scripting
