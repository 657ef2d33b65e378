#pragma once
#include <functional>
#include <string>

class QWidget;

// Lets queued window events (timers, paints, clicks) run now, in the middle of a handler.
void letPendingMessagesRun();

// A message for the user. Modal messages wait for OK; errors are shown without blocking and
// the same text is not stacked while its box is still open.
void showModalMessage(const std::string& text);
void showErrorMessage(const std::string& text);

// Tests replace the boxes with a recorder; pass nullptr to restore them.
enum class MessageKind { Modal, Error };
using MessageSink = std::function<void(MessageKind, const std::string&)>;
void setMessageSink(MessageSink sink);

// Runs one event handler: an exception ends only this event and is shown to the user.
void runGuarded(const std::function<void()>& handler);
