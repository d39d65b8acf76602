#pragma once
// The backup methods as their window edits them, and the weekly plan of table SauveGarde.
//
// A method is stored into the data folder's VUREZO.ini (`Nom`, `Standard`, and for a folder
// method the folder under `Sauvegarde` and `Restauration`); the commands of a method of commands
// go into this workstation's own "QORSVG.INI", in a section that also holds the method's name, so
// that commands are never run for a method other than the one they were typed for. Every change
// of a file is one change under that file's lock (a deletion moves the later sections down at
// once), so two workstations editing methods never interleave and a process killed meanwhile
// leaves each file as before or as after.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace company {

// The section of method n in the ini files ("Méthode 0" to "Méthode 8").
inline QString SectionMethode(int n)
{
    return QStringLiteral("Méthode ") + QString::number(n);
}

// The columns of the weekly plan in table SauveGarde, Monday first.
inline const QStringList kJoursSauvegarde { QStringLiteral("Lundi"), QStringLiteral("Mardi"),
    QStringLiteral("Mercredi"), QStringLiteral("Jeudi"), QStringLiteral("Vendredi"), QStringLiteral("Samedi"),
    QStringLiteral("Dimanche") };

// A method as the window shows it.
struct SaisieMethode
{
    QString nom;
    bool commandes = false; // "&Avancée": commands rather than a folder
    QString chemin;
    bool compression = false;
    QString sauvegarde; // the commands, one a line
    QString restauration;
};

enum class ChampMethode { Nom, Chemin, Sauvegarde, Restauration };
struct RefusMethode
{
    QString texte; // shown after "!#"
    ChampMethode champ; // where the focus goes
};
// The checks before storing; nothing when the method can be stored.
std::optional<RefusMethode> VerifieMethode(const SaisieMethode& saisie);

// The method of section n when its `Nom` equals `nom` exactly (the commands from this
// workstation's file, line breaks restored).
std::optional<SaisieMethode> LireMethode(int n, const QString& nom);
// A command key of method n from this workstation's file: the section of that number when it bears
// the method's name (or no name), else the section that bears it; empty when none does.
QString CommandesPoste(int n, const QString& nom, const QString& cle);
// The names of sections 0 to fin - 1 that are not empty, in section order.
QStringList NomsMethodes(int fin = 99);

enum class Enregistrement {
    Enregistree, // stored
    Inchangee, // an existing name left as it was (unchanged, or overwriting refused)
    Complet, // every section holds another name: nothing stored
    Impossible, // the file could not be written
};
struct ResultatEnregistrement
{
    Enregistrement resultat = Enregistrement::Impossible;
    int section = -1;
    // Stored into the last section: the window says the maximum is reached.
    bool dernier() const;
};
// Valider: into the section of that name (after `ecraser` said yes, asked only when the method
// was modified) or the first free one. The saisie must have passed VerifieMethode. The folder
// loses a trailing "\" and the name is kept to its first 30 characters.
ResultatEnregistrement EnregistreMethode(
    const SaisieMethode& saisie, bool modifie, const std::function<bool()>& ecraser);
// Supprimer: the method of that name (blanks trimmed) removed, each later method moving down one
// section with every key, "Mode sécurisé" included; false when no method bears it.
bool SupprimeMethode(const QString& nom);
// The trimmed folder without its last "\".
QString CheminMethode(const QString& chemin);

// The weekly plan, Lundi to Dimanche: seven texts, empty without a row.
constexpr int MethodesPlanifiables = 9;
QStringList LitPlanning();
// The first row (added when the table has none) takes the seven texts.
void EcritPlanning(const QStringList& jours);
// The first day naming neither nothing nor exactly a method of sections 0 to 8; -1 when every
// day is valid.
int JourInvalide(const QStringList& jours);

} // namespace company
