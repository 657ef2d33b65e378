/*
 * Makes the note, as a child of the given page, only when the platform has no keyboard object or
 * that object reports itself unavailable.
 */
#include "app/pages/global_keys_note.h"

#include <QCoreApplication>
#include <QLabel>

#include "platform/platform.h"

QLabel* globalKeysNote(QWidget* page) {
    if (platform().keyboard && platform().keyboard->available())
        return nullptr;
    auto* note =
        new QLabel(QCoreApplication::translate(
                       "Pages", "This desktop does not allow global keys: the quick keys do nothing here."),
                   page);
    note->setObjectName("no_global_keys");
    return note;
}
