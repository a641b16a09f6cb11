-- The mail screen: the hall proxy's mails laid out by the recycling list, one row copied from
-- the row template per line that fits the view, so it opens filled.
title = 'Mail'

function OnInit()
    local mails = proxy and proxy.mails or {}
    list:SetData(row_template, mails)
    print('Mail: ' .. #mails .. ' rows, ' .. (shown or 0) .. ' filled')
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
