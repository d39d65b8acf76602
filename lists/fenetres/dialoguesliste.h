#pragma once
// What the list window asks through the common dialog and the desktop: the export's file and
// database boxes and the clipboard (lists::DemandesExport).

#include "lists/export.h"

#include <QString>

namespace lists {

class DemandesExportFenetre : public DemandesExport
{
public:
    bool ChoisitBase(QString& fichier) override;
    bool ChoisitFichier(QString& fichier, const QString& extension) override;
    void MetPressePapiers(const QString& texte) override;
};

} // namespace lists
