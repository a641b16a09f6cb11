-- The mail screen: one row per mail of the hall proxy, copied from the row template when the
-- screen is made, so it opens filled.
title = 'Mail'

function OnInit()
    rows = {}
    local mails = proxy and proxy.mails or {}
    for i, subject in ipairs(mails) do
        local row = LuaHelper.AddChild(list, row_template)
        rows[i] = row
        row:SetContent(i, subject)
    end
    print('Mail: ' .. #rows .. ' rows, ' .. (shown or 0) .. ' filled')
end

function OnOpen()
    print('Mail: opened')
end

function OnClosed()
    print('Mail: closed')
end

function OnClickClose()
    self:Close()
end
