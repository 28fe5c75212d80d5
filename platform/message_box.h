#pragma once

// Modal message boxes without an owner window. Texts are UTF-8.

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

MessageAnswer showMessageBox(const char* text, const char* caption, MessageButtons buttons, MessageIcon icon);
