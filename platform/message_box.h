#pragma once

// Modal message boxes without an owner window. Texts are UTF-8.
//
// A box that cannot be shown (no display, or an X server without the fonts
// the box is drawn with) goes to standard error instead: its caption on one
// line, its text on the next. Its answer is then None, and the caller
// decides what a question that nobody saw means.

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, YesNo };
// None: the box could not be shown, or a question was closed without a button.
enum class MessageAnswer { Ok, Yes, No, None };

MessageAnswer showMessageBox(const char* text, const char* caption, MessageButtons buttons, MessageIcon icon);
