-- One row of the mail screen.
function SetContent(index, subject)
    subject_text = TrimSubject(subject)
    Owner.shown = (Owner.shown or 0) + 1
    print('MailRow ' .. index .. ': ' .. subject_text)
end
