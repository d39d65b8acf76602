#pragma once
// What the three record objects of the automation server share (ClsCompte, ClsJournal, ClsAna):
// the class initialisation on the server's shared cursors, the load modes of Init, the silent
// loaders, the entry-field check, the result codes of the update, the message switch and the
// error text. Each object copies one record; the cursor of its table is shared by every object
// of the class, so positioning one moves it under the others.
//
//     server::ClsCompte c;
//     if (c.Existe(QStringLiteral("411DUPONT"))) ... c.vNom() ...
//     c.setNom(QStringLiteral("Dupont SA"));
//     if (c.Ecrit() == false) ... c.VErreur() ...
//
// The program's record classes reuse them as they are; clients of the server drive them by
// member name through objetsparnom.h.

#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace server {

// Load modes of Init.
inline constexpr int ModeLecture = 0; // read the existing record
inline constexpr int ModeCreation = 1; // prepare a new record
inline constexpr int ModeDuplication = 2; // load, then blank the identifier
inline constexpr int ModeCodeLibre = 3; // new record, under the next free code when none is given

// Result codes of Maj.
inline constexpr int MajRefusee = 1; // nothing written, the reason in VErreur
inline constexpr int MajEcrite = 2; // written: the client refreshes its current line
inline constexpr int MajEcriteListe = 3; // written: the client reloads its list

class ObjetEnregistrement
{
public:
    virtual ~ObjetEnregistrement() = default;
    ObjetEnregistrement(const ObjetEnregistrement&) = delete;
    ObjetEnregistrement& operator=(const ObjetEnregistrement&) = delete;

    // Resets the object, opens the server's shared tables when needed, lists the supplementary
    // fields; false (with the error text) when it fails.
    bool ClasseInit();
    bool IsClasseInitialisee() const { return m_classeInitialisee; }

    // A missing mode is 1 for an empty identifier, else 0. Mode 3 writes the code it takes back
    // into `id`. True when the record was found, or always in the modes other than 0.
    bool Init(QString& id, std::optional<int> mode = std::nullopt);
    bool Init(const QString& id, std::optional<int> mode = std::nullopt)
    {
        QString copie = id;
        return Init(copie, mode);
    }
    // Message switch off, then a load.
    bool Existe(const QString& id);
    bool LitModif(const QString& id);
    bool LitCree(const QString& id);

    // Seeks the record on the shared cursor; copies nothing.
    virtual bool Positionne(const QString& id) = 0;
    virtual QString NextFreeCode(const QString& apres = QString()) = 0;

    // Writes the object; MajRefusee when nothing was written.
    virtual int Maj(bool seulementMontants = false) = 0;
    // Message switch off, then Maj: true unless it refused.
    bool Ecrit();

    void SetMessage(bool afficher) { m_affMessage = afficher; }
    bool vAffMessage() const { return m_affMessage; }
    QString VErreur() const { return m_erreur; }
    QString Meserreur() const;
    QString vMot() const { return m_mot; }
    bool vFeminin() const { return false; }
    bool ClientQor() const { return m_clientQor; }
    void setClientQor(bool client) { m_clientQor = client; }
    bool modifie() const { return m_modifie; }
    // The identifier of the last Init or CumulInit, and the mode of the last Init.
    QString dernierIdentifiant() const { return m_dernierId; }
    int modeInit() const { return m_modeInit; }

    // The shared cursor of the class's main table, and its name.
    virtual dao::Recordset vTable() const = 0;
    virtual QString NomTable() const = 0;
    // The SELECT of the class's list.
    QString QorListeSql() const;

    // Supplementary fields: slots 0 to vRubSupMax.
    int vRubSupMax() const { return m_champsSup.size() - 1; }
    vb::Variant vRubSup(int i) const;
    void setRubSup(int i, const vb::Variant& valeur);

protected:
    // contexte: "ClsPc", "ClsJou", "ClsAna"; mot: the noun; slotsSup: supplementary slots.
    ObjetEnregistrement(const QString& contexte, const QString& mot, const QString& codeListe, int slotsSup);

    // The class's own part of the load, after the defaults and the class initialisation.
    virtual bool charge(QString& id, int mode) = 0;
    // Whether the class's shared cursor is open.
    virtual bool curseurOuvert() const = 0;
    // The table whose supplementary fields the class carries ("" for none).
    virtual QString tableSupplements() const { return {}; }
    // Resets the class's own values and marks (first step of the class initialisation).
    virtual void reinitialise() { }
    // Whether an error of the class initialisation is trapped into the error text (else it
    // reaches the caller).
    virtual bool piegeClasseInit() const { return true; }

    // Runs the class initialisation when the object lacks it or the cursor was closed.
    bool prepare();
    // Message switch off, after the class initialisation that would switch it on.
    void silencieux();
    // Seeks `cle` on a shared cursor by its current index: true when found.
    static bool cherche(dao::Recordset& rs, const QString& cle);

    // The entry-field check shared by the three classes: loads `code`, tells a missing record when
    // `nonCreation`, runs `controles` on a found one, blanks the name on a refusal.
    bool verifieSaisie(QString& code, bool nonCreation, const std::function<bool()>& controles);
    virtual void messageInexistant(const QString& code) = 0;
    virtual void videNom() = 0;

    // A box shown only while the message switch is on; 0 otherwise.
    int boite(
        const QString& texte, const QString& titre, const QString& boutons = QString(), long aide = 0) const;
    // The error text of a trapped run-time error of `membre`, shown while the switch is on.
    void piege(const QString& membre, const vb::Erreur& e);
    // One statement of a load (Init, CumulInit): a run-time error is trapped under the member's
    // name, the load is marked failed and the next statement still runs, so that one unreadable
    // field leaves none of the later ones with a previous record's value.
    template <class F> void etape(F&& instruction)
    {
        try {
            instruction();
        } catch (const vb::Erreur& e) {
            piege(m_membreCharge, e);
            m_chargeEchouee = true;
        }
    }
    // Starts a load under the member's name.
    void debuteCharge(const QString& membre)
    {
        m_membreCharge = membre;
        m_chargeEchouee = false;
    }
    bool chargeEchouee() const { return m_chargeEchouee; }
    // A refusal: the text in VErreur, shown as "!#" + text while the switch is on.
    bool refuse(const QString& texte, const QString& titre, long aide = 0);

    // Loads the supplementary fields from the cursor's current record, or empties them.
    void chargeSupplements(const dao::Recordset& rs);
    void videSupplements();
    void ecritSupplements(dao::Recordset& rs) const;

    // Sets the change mark when `valeur` differs from `champ`, then stores it.
    template <class T> bool change(T& champ, const T& valeur)
    {
        if (champ == valeur) return false;
        champ = valeur;
        m_modifie = true;
        return true;
    }

    QString m_contexte;
    QString m_mot;
    QString m_codeListe;
    int m_slotsSup = 0;
    bool m_classeInitialisee = false;
    QString m_dernierId;
    int m_modeInit = ModeLecture;
    bool m_affMessage = false;
    bool m_modifie = false;
    QString m_erreur;
    bool m_clientQor = false;
    QStringList m_champsSup;
    QList<vb::Variant> m_valeursSup;
    QString m_membreCharge;
    bool m_chargeEchouee = false;
};

// The names of the fields of a table that bear the property "Supplement", in field order;
// errors are ignored.
QStringList ListeChampsSupplement(const dao::Database& db, const QString& table);

// The first free code of a text key after `apres`: its trailing number increased by one, zeros
// kept, until a code is free. Without `apres`, zeros ending in "1" over the field size, or the
// first free code after it. "" when it cannot decide (told under
// "Premier code disponible" when `afficher`). The cursor's index is restored.
QString CodeLibreSuivant(
    dao::Recordset& rs, const QString& champ, int taille, const QString& apres, bool afficher);

// The code after `code`: its trailing number increased by one, zeros kept; "" when it has no
// trailing digit or the number outgrows `taille` characters.
QString CodeSuivant(const QString& code, int taille);

// Field values as the objects keep them: "" for Null, the number of a numeric field.
QString texteChamp(const dao::Recordset& rs, const QString& champ);

} // namespace server
