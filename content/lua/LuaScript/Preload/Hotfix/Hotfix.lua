-- The hot-patch set of this content build. It runs once at start-up, before any Lua proxy or
-- screen exists, so what it installs is in place for all of them.
HOTFIX_VERSION = 1

-- Mail subjects are trimmed to what the row shows.
function TrimSubject(text)
    if #text > 24 then
        return text:sub(1, 21) .. '...'
    end
    return text
end

print('hot-patch ' .. HOTFIX_VERSION .. ' applied')
