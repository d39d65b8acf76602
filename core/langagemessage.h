#pragma once
// The two small languages of the message box: the message text ("!", "i", "?" icon, "#" beeps,
// "@" line breaks) and the button list ("+" default, "-" Escape, ";" between captions, ","
// shown as ";"). Parsed into plain descriptions that the box then shows.

#include "platform/vb/boitemessage.h"

#include <QList>
#include <QString>

namespace core {

// Critique is never written in the text language: the start-up's refusals ask for it directly.
using vb::IconeMessage;

struct TexteMessage
{
    IconeMessage icone = IconeMessage::Aucune;
    int bips = 0;
    // The text as the user reads it: line breaks as "\n", "&" as itself.
    QString texte;
};

struct BoutonMessage
{
    QString legende; // as shown, "&" before the accelerator letter
    bool defaut = false; // has the focus when the box opens: Enter presses it
    bool echap = false; // pressed by Escape and by the title bar's close
};

TexteMessage AnalyseTexteMessage(const QString& message);

// The captions of the list, the default list "-+&Ok" when it is empty.
QList<BoutonMessage> AnalyseBoutons(const QString& liste);

// A text with carriage returns written in the message language: each carriage return becomes
// "@" (a line feed after it stays).
QString CrVersArobase(const QString& texte);

inline const QString kBoutonsParDefaut = QStringLiteral("-+&Ok");

} // namespace core
