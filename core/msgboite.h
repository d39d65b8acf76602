#pragma once
// MsgBoite, the one message box of the whole system. The message and the buttons are written
// in the languages of langagemessage.h:
//
//     if (core::MsgBoite(QStringLiteral("?#Enregistrer d'abord les modifications ?"), {},
//                        QStringLiteral("+&Oui;-&Non")) == 1) ...
//
// The box goes through the screen the program installs (core/servicesecran.h): the message
// window in the program, a script in tests.

#include "core/servicesecran.h"

#include <QString>
#include <optional>

namespace core {

// The 1-based number of the pressed button; 0 when no box was shown because another box is open.
// Inside the automation server while messages are off, nothing is shown: the answer is the
// default button ("+", else the first) and the text stays in messages().MessageNonAffiche. A missing title is the application's
// title; an empty title given stays empty. A help id other than 0 adds the button "Aide".
int MsgBoite(const QString& message, const std::optional<QString>& titre = std::nullopt,
    const QString& boutons = QString(), long aide = 0);

// The same for a box already described (a text that must not be read in the message language).
int MsgBoite(const BoiteMessage& boite);

// The box MsgBoite hands to the screen for these arguments.
BoiteMessage PrepareBoite(
    const QString& message, const std::optional<QString>& titre, const QString& boutons, long aide);

// True while a box is open.
bool BoiteOuverte();

} // namespace core
