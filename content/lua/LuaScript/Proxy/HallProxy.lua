-- The hall's data proxy: the mail the mail screen lists, until the hall's mail messages arrive.
mails = {'Welcome to the hall', 'Season rewards are waiting for you in the storage', 'Squad invitation'}

function OnInit()
    print('HallProxy: ' .. #mails .. ' mails (hot-patch ' .. tostring(HOTFIX_VERSION) .. ')')
end

function IsReady()
    return mails ~= nil
end
