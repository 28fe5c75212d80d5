#pragma once

// Modal message boxes without an owner window. Texts are UTF-8.

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, YesNo };
// None: the box could not be shown, or was closed without a button.
enum class MessageAnswer { Ok, Yes, No, None };

MessageAnswer showMessageBox(const char* text, const char* caption, MessageButtons buttons, MessageIcon icon);
