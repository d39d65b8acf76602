#pragma once
// The backup history "svgrst.irs" of the data folder: one XML entry per backup or restore (who,
// when, which company, from where, with what outcome), shared by every company and workstation.
//
//     <historique>
//       <sauvegardes><sauvegarde computername= osuser= appuser= date= dossier=
//       resultat=><defste/></sauvegarde>...</sauvegardes> <restaurations><restauration ... origine-date=
//       origine=/>...</restaurations>
//     </historique>
//
// Each change runs under an exclusive lock of the file and rereads it first, so the entries two
// workstations add at once are both kept; an entry's outcome is written into that entry alone.

#include <QString>
#include <optional>

namespace company {

class HistoriqueSauvegarde
{
public:
    // Adds the entry of an operation that starts; it becomes the current entry.
    void Init(bool sauvegarde, const QString& dossier, const QString& origine = QString());
    // Writes "Ok" or "La sauvegarde/restauration n'a pu aboutir." into the current entry; nothing
    // without one (or for the other direction).
    void Close(bool sauvegarde, bool ok);

    // "svgrst.irs" of the data folder, as a Windows path.
    static QString fichier();

private:
    struct Entree
    {
        bool sauvegarde = true;
        QString computername;
        QString osuser;
        QString date;
        QString dossier;
    };
    std::optional<Entree> m_entree;
};

} // namespace company
