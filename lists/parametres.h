#pragma once
// The parameters of a view (ModRequete's ResoutParametres and what frmParamQuery decides): a
// view's statement may declare parameters (a Jet PARAMETERS clause); before it runs, the user
// types their values, or the program gives neutral ones, and the values are written into the
// statement as literals. Some parameters are predefined, company-wide, in PARAMDEF.MDB (table
// ParamDef): their label, type, entry format, value list, and whether the program supplies their
// value. The window that owns the list may supply or check these values (FeuilleParametres).

#include "core/schema.h"
#include "core/servicesecran.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>

namespace lists {

// The predefined parameters' database, and where it is looked for: the program folder, then the
// data folder.
inline const QString BaseParametres = QStringLiteral("PARAMDEF.MDB");
inline const QString TableParametres = QStringLiteral("ParamDef");
QString CheminParametresPredefinis();
// Declares PARAMDEF.MDB (table ParamDef and its rows) in the registry.
void declareParametresPredefinis(core::schema::Registre& r);

// One declared parameter: its name without brackets, its DAO type (3 Integer, 2 Byte, 6 Single,
// 7 Double, 5 Currency, 10 Text, 8 Date; 0 for another declared type) and its value as typed.
struct ParametreRequete
{
    QString nom;
    int type = 0;
    QString valeur;
    // Four-column arrays (the edition parameters): entry format and label tag.
    QString format;
    QString tag;
};

// The declarations of a PARAMETERS clause (without the keyword and ";"), in order; an item
// without a name is skipped.
QList<ParametreRequete> DecoupeDeclarations(const QString& declarations);

// The literal a parameter's value becomes: a text between quotes (its own quotes doubled), a
// date #mm/dd/yyyy#, a number with a decimal point (0 for a blank).
QString LitteralParametre(const ParametreRequete& p);

// Writes the parameters into the statement: each reference "[name]" outside literals becomes a
// blank, the value's literal and a blank. A name is never replaced outside brackets nor inside
// a literal.
QString RemplaceParametres(const QString& sql, const QList<ParametreRequete>& parametres);

// A predefined parameter (a row of ParamDef).
struct ParametrePredefini
{
    QString code;
    long id = -1;
    QString nom;
    QString nomClair;
    int type = 0;
    QString format;
    bool systeme = false;
    QString listeType;
    QString listeTable;
    QString listeSqlDef;
};

// One input field of the parameters window.
struct ChampParametre
{
    QString nom; // the parameter's name
    QString libelle; // the label shown, ending with " :"
    QString tagLibelle; // a list code, optionally followed by ";P" (several values picked)
    long id = -1; // the predefined parameter's ID, -1 for another
    int type = 0;
    QString format; // entry format of the field
    int largeur = 120; // pixels
    bool aSaisir = true;
    QString texte;
    ParametrePredefini predefini;
};

// What a window owning a list may answer for a predefined parameter (QORListe_ParamDef: mode
// -1 when the field is made, 1 for its value list, 0 at validation; its result -2 lets the
// program's default answer; 0 refuses) and what it is told of a value chosen in a list.
class FeuilleParametres
{
public:
    virtual ~FeuilleParametres() = default;
    virtual int QORListe_ParamDef(long id, ChampParametre& champ, int mode)
    {
        (void)id;
        (void)champ;
        (void)mode;
        return -2;
    }
    virtual void QORListe_ParamDef_Recherche(long id, const vb::Variant& valeur)
    {
        (void)id;
        (void)valeur;
    }
};

// The program's answer for a predefined parameter the owning window does not answer: always
// accepted (-1); in mode 0 nothing else; otherwise ID 1 (journal) a width of 50, ID 2 the
// current month "mm/yy" in an empty field, IDs 3 and 4 the start and end of fiscal year N, 5 and
// 6 those of year N+1 ("dd/mm/yy") in an empty field.
int ValeurDefautParametre(long id, ChampParametre& champ, int mode);

// What frmParamQuery ("Paramètres de la vue") decides: one field per parameter, the predefined
// parameters found in PARAMDEF.MDB, the validation, the values kept for the next entry.
class ParametresVue : public core::LogiqueFenetre
{
public:
    // Opens PARAMDEF.MDB when there is one.
    ParametresVue();
    ~ParametresVue() override;
    ParametresVue(const ParametresVue&) = delete;
    ParametresVue& operator=(const ParametresVue&) = delete;
    QString nomFenetre() const override { return QStringLiteral("frmParamQuery"); }

    QString Caption = QStringLiteral("Paramètres de la vue");
    FeuilleParametres* FeuilleLiee = nullptr;

    // Makes the fields of the parameters. `quatreColonnes`: the parameters carry their entry
    // format and label tag (the type tests are then skipped); `garderTextes` keeps the texts the
    // fields hold.
    void AddParam(const QList<ParametreRequete>& parametres, bool quatreColonnes = false, bool garderTextes = false);
    bool SaisieNecessaire() const { return m_saisieNecessaire; }
    QList<ChampParametre>& champs() { return m_champs; }
    int dernierChamp() const { return m_dernier; }

    // Asks the linked window for a predefined parameter (or the program's default); true when accepted.
    bool ParamDef(long id, ChampParametre& champ, int mode);
    void ParamDef_Recherche(long id, const vb::Variant& valeur);

    // "&Valider": false (the message shown under "Erreur de saisie", or a refusal of the linked
    // window) when a value is wrong; else the values are kept for the next entry and Tag is true.
    bool Valide();
    // The first type error, "" when none.
    QString ErreurType() const;
    bool Tag = false;

    // The predefined parameter of that code; false when there is none (or no PARAMDEF.MDB).
    bool Predefini(const QString& code, ParametrePredefini& p);

    // The values kept from the last entry (tests).
    static void oublieValeurs();

private:
    QList<ChampParametre> m_champs;
    bool m_saisieNecessaire = false;
    bool m_sansTests = false;
    int m_dernier = -1;
    dao::Database m_db;
    dao::Recordset m_rs;
};

// Resolves the parameters the statement declares. Without declarations the statement is
// unchanged. The PARAMETERS clause is dropped and each value written into the statement. With
// `sansSaisie`, no window opens: a text is empty, a date 01/01/1980, another value 0. False when
// the user cancelled. `valeurs` receives the parameters with the values written.
bool ResoutParametres(QString& sql, const QString& declarations, FeuilleParametres* feuille = nullptr,
    const QString& nomVue = {}, bool sansSaisie = false, QList<ParametreRequete>* valeurs = nullptr);

} // namespace lists
