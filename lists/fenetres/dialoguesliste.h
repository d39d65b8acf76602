#pragma once
// What the list window asks through the common dialog and the desktop: the export's file and
// database boxes and the clipboard (lists::DemandesExport), and the list font's box.

#include "lists/export.h"
#include "lists/menuliste.h"

#include <QString>

namespace lists {

class DemandesExportFenetre : public DemandesExport
{
public:
    bool ChoisitBase(QString& fichier) override;
    bool ChoisitFichier(QString& fichier, const QString& extension) override;
    void MetPressePapiers(const QString& texte) override;
};

// The font box, opened on the font given (screen fonts); false when cancelled.
bool ChoisitPolice(PoliceListe& police);

} // namespace lists
