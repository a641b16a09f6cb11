/*
 * Indexes event rows by name and judges whether the form of a send or a registration fits its row.
 * The verdict is a string: empty admits the form, any other text is the refusal line, put together
 * from the row's form and the caller's. The table copies no rows, so the row array and the names
 * in it must outlive it.
 */
#include "framework/events/EventKinds.h"

#include <string>

#include "engine/TypeName.h"

namespace kestrow::framework {

EventTable::EventTable(std::span<const EventKindRow> rows) : m_rows(rows) {
    m_byName.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Of two rows with one name the first wins, since emplace leaves an existing entry alone.
        m_byName.emplace(rows[i].name, i);
    }
}

const EventKindRow* EventTable::Find(std::string_view name) const noexcept {
    auto it = m_byName.find(name);
    return it != m_byName.end() ? &m_rows[it->second] : nullptr;
}

namespace {

std::string RowBody(const EventKindRow& row) {
    switch (row.kind) {
        case EventBodyKind::None:
            return "no body";
        case EventBodyKind::Object:
            return "an object body";
        case EventBodyKind::Typed:
            break;
    }
    return "a typed body of " + std::string(row.bodyName);
}

std::string RowText(const EventKindRow& row) {
    if (row.alsoNone) {
        return "no body or " + RowBody(row);
    }
    return RowBody(row);
}

std::string CallerForm(const EventForm& form) {
    std::string text = form.send ? "a send with " : "a handler of ";
    switch (form.kind) {
        case EventBodyKind::None:
            return form.send ? "a send without a body" : "a handler without a body";
        case EventBodyKind::Object:
            return text + "an object body";
        case EventBodyKind::Typed:
            break;
    }
    return text + "a typed body of " + engine::FullTypeName(*form.type);
}

}  // namespace

std::string CheckEventForm(std::string_view name, const EventKindRow* row, const EventForm& form) {
    if (row == nullptr) {
        return "event '" + std::string(name) + "' refused: the event table has no row for it (" +
               CallerForm(form) + ")";
    }
    // A family row refuses handlers as well as sends, whatever their body.
    if (!row->sendable) {
        return "event '" + std::string(name) + "' refused: its row is a family name that names no event (" +
               CallerForm(form) + ")";
    }
    // The tags tell two typed bodies apart, as both have kind Typed. A row made from OrNoBody<T>
    // stores the kind and tag of T, so its bodiless form matches only through alsoNone.
    if ((row->kind == form.kind && row->body == form.body) ||
        (row->alsoNone && form.kind == EventBodyKind::None)) {
        return {};
    }
    return "event '" + std::string(name) + "' refused: its row carries " + RowText(*row) +
           ", the caller is " + CallerForm(form);
}

}  // namespace kestrow::framework
