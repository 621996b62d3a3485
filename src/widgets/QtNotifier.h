#pragma once

#include "link/Notifier.h"

#include <QObject>

namespace velmotra {

// Message boxes of the core as application-modal boxes in the user-interface thread; the calling thread waits
// until the user has closed the box.
class QtNotifier : public QObject, public Notifier {
public:
    void Show(MessageKind kind, const std::string& title, const std::string& text) override;
};

} // namespace velmotra
