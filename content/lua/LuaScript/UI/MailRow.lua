-- One row of the mail screen: its subject, trimmed to what the row shows.
function SetContent(index, subject)
    subject_text = TrimSubject(subject)
    LuaHelper.SetText(subject_label, subject_text)
    Owner.shown = (Owner.shown or 0) + 1
    print('MailRow ' .. index .. ': ' .. subject_text)
end
