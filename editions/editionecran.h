#pragma once
// The screen edition (FrmEdEcran) as its window shows it: the request of a list or a query made
// into a SELECT with the label fields of its related tables, columns titled by their display
// names and aligned by type, rows grouped with sub-totals and a grand total, a filter, the
// contexts saved by type code in SysContextes, and its print through the model "SYS_EDEC".

#include "core/servicesecran.h"
#include "editions/requeteecran.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"
#include "session/editionecran.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace editions {

struct ColonneEdEcran
{
    QString champ; // the name in the recordset
    QString reference; // "[Table].[Champ]" when known
    QString titre;
    int type = 0;
    long alignement = 0;
    bool totalisable = false;
};

// What a saved context keeps: the grouping columns in order, the hidden columns, the filter.
struct ContexteEdEcran
{
    QStringList groupes;
    QStringList masquees;
    QString filtre; // a Jet condition on the columns, "" for none
    QByteArray serialise() const;
    // Unknown lines are skipped; an unreadable context gives the empty one.
    static ContexteEdEcran lit(const QByteArray& octets);
    bool operator==(const ContexteEdEcran&) const = default;
};

struct LigneEdEcran
{
    enum Genre { Detail, Groupe, SousTotal, Total };
    Genre genre = Detail;
    int niveau = 0; // the grouping level of a header or a sub-total
    QList<vb::Variant> valeurs; // one per column
};

inline const QString MessageModeleAbsent
    = QStringLiteral("!#Le paramétrage modèle n'existe pas.@Veuillez effectuer une réorganisation de la société.");
inline const QString TypeModeleEdEcran = QStringLiteral("SYS_EDEC");

class EditionEcran : public core::LogiqueFenetre
{
public:
    explicit EditionEcran(session::ParamEdEcran param);
    QString nomFenetre() const override { return QStringLiteral("FrmEdEcran"); }

    session::ParamEdEcran& param() { return m_param; }
    const session::ParamEdEcran& param() const { return m_param; }
    QString titre() const;

    // Builds the SELECT and the columns over the company database (InitEdEcran).
    void Init(dao::Database& db);
    QString tablePrincipale() const { return m_table; }
    const QList<ColonneEdEcran>& colonnes() const { return m_colonnes; }
    int indexColonne(const QString& champ) const;
    // The SELECT with the context's filter, in the grouping order.
    QString sql() const;
    // The rows as shown: without grouping the detail and a total line when a column sums; with
    // grouping a header per group, its rows and its sub-total.
    QList<LigneEdEcran> lignes(dao::Database& db) const;
    // The detail rows as the grid reads them while it scrolls: the recordset of sql(), then at
    // most n rows at a time from its current row.
    dao::Recordset ouvre(dao::Database& db) const;
    QList<LigneEdEcran> litLignes(dao::Recordset& rs, int n) const;

    ContexteEdEcran contexte;

    // ---- saved contexts (by the request's type code)
    struct ContexteSauve
    {
        QString nom;
        bool defaut = false;
    };
    QList<ContexteSauve> contextesSauves(dao::Database& db) const;
    void sauveContexte(dao::Database& db, const QString& nom, bool defaut);
    bool restaureContexte(dao::Database& db, const QString& nom);
    // The default context of the type, when there is one.
    bool restaureContexteDefaut(dao::Database& db);
    void supprimeContexte(dao::Database& db, const QString& nom);

    // Prints the grid through the model "SYS_EDEC" 1 of the edition database (its zones copied
    // for every visible column, the rows of sql() as "Liste Courante"): without it, the message
    // under "Erreur" and false. The output is `sortie`, the program's current one when empty.
    bool Imprime(dao::Database& baseEditions);
    QString sortie;

private:
    session::ParamEdEcran m_param;
    QString m_table;
    QString m_select;
    QString m_from;
    QList<ColonneEdEcran> m_colonnes;
};

// The screen edition the shell opens (its ServicesEditionEcran): upper-cases the type code and
// opens the window "FrmEdEcran" over the request; true when it opened.
class ServicesEdEcran : public session::ServicesEditionEcran
{
public:
    bool OuvreEdEcran(session::ParamEdEcran& param) override;
};
// Installs it (and installs nothing more when called again).
void installeEditionEcran();

// The names of the contexts saved under a type code, in the order of their names (the order the
// pop-ups list them in).
QStringList NomsContextes(dao::Database& db, const QString& type);

// The windows of every open criteria window refresh their list of contexts when the screen
// edition closes (InitListeParamContext).
class RafraichitContextes
{
public:
    virtual ~RafraichitContextes() = default;
    virtual void InitListeParamContext() = 0;
};
void enregistreRafraichissement(RafraichitContextes* fenetre);
void retireRafraichissement(RafraichitContextes* fenetre);
void InitListeParamContextPartout();

} // namespace editions
