#pragma once
// The request of the on-screen analysis grid ("screen edition") over a list or a query, and its
// opening: the list window analyses the rows of its current view with PrepareEditionEcran.
//
// The request is the screen edition's ParamEdEcran; the screen edition itself (its window
// FrmEdEcran) installs ServicesEditionEcran when it comes. Until then the request is made, its
// opening says the option is not available yet, and the workstation's task -3 is released.

#include <QList>
#include <QString>
#include <optional>

namespace session {

// A relation between two tables on "."-separated field lists.
struct RelationEdEcran
{
    QString table;
    QString champs;
    QString tableEtrangere;
    QString champsEtrangers;
};

// A label field of a table shown beside its code.
struct ChampTableEdEcran
{
    QString table;
    QString champ;
};

struct ParamEdEcran
{
    QString parent; // the calling window's name
    QString TypeEdition;
    int Mode = 0;
    QString Titre;
    std::optional<QString> Sql; // only when given
    QString Requete;
    bool ZoneRgpVisible = true;
    bool ZoneTotVisible = true;
    bool BarreFixeVisible = true;
    QString CleUnique;
    QList<RelationEdEcran> Relations;
    QList<ChampTableEdEcran> ChampsTables;
    bool EditionTempo = false;
    QString Sortie = QStringLiteral("E");
    int Aide = 6220;
};

// Adds a relation to the request.
void CreeRelation(ParamEdEcran& param, const QString& table, const QString& champs, const QString& tableEtrangere,
    const QString& champsEtrangers);
// Adds a label field when the field exists in the open company's database and is not listed yet.
void MemoriseChampTable(ParamEdEcran& param, const QString& table, const QString& champ);

// What the screen edition gives the shell.
class ServicesEditionEcran
{
public:
    virtual ~ServicesEditionEcran() = default;
    // Opens the screen edition over the request; true when no error. The default says the option
    // is not available yet.
    virtual bool OuvreEdEcran(ParamEdEcran& param);
};
ServicesEditionEcran& servicesEditionEcran();
// nullptr goes back to the default; the caller keeps ownership.
void installeServicesEditionEcran(ServicesEditionEcran* services);

// The arguments of PrepareEditionEcran beyond the parent and the type; what is not given takes
// the request's default.
struct DemandeEditionEcran
{
    std::optional<int> mode;
    std::optional<QString> titre;
    std::optional<QString> sql;
    std::optional<QString> requete;
    std::optional<QString> clesUniques;
    std::optional<bool> temporaire;
    std::optional<QString> sortie;
    std::optional<QString> tableDonnees;
};

// Checks the workstation's access to the screen editions (pseudo-option -3) unless rights are
// suspended, builds the request by the type ("ANABAL", "ANAJOUR", "CONTTVA" get their relations
// and keys) and opens it. True when the screen edition opened. Errors go to the error handler.
bool PrepareEditionEcran(const QString& parent, const QString& type, const DemandeEditionEcran& demande = {});
// The request PrepareEditionEcran makes, without opening it.
ParamEdEcran RequeteEditionEcran(const QString& parent, const QString& type, const DemandeEditionEcran& demande = {});

inline constexpr int OptionEditionEcran = -3;

} // namespace session
