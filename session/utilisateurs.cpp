/*
 * Stores users, password hashes and refused options in one table, and decides from it who may log
 * in and which rights changes may be saved. StockUtilisateurs opens and closes the table for each
 * row operation; ControleConnexion and GestionDroits take their decisions on top of it. The
 * protection mode is not stored anywhere: it is deduced from the rows, so emptying the table or
 * writing the reserved row changes it. An accepted login is then passed to AppliqueConnexion,
 * which fills the session and applies the rights. The rights window must call its checks before
 * saving or deleting, since those operations do not repeat them.
 */
#include "session/utilisateurs.h"

#include "core/ecran.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"
#include "session/acces.h"
#include "session/arbredroits.h"
#include "session/droits.h"
#include "session/motdepasse.h"
#include "session/societe.h"

namespace session {

namespace {

    // The rights text stays empty and the master flag false, so callers must test the issue: an
    // empty rights text alone would read as nothing refused.
    ResultatConnexion refusConnexion(ResultatConnexion::Issue issue, const QString& message, const QString& boutons = {})
    {
        ResultatConnexion r;
        r.issue = issue;
        r.message = message;
        r.boutons = boutons;
        return r;
    }

    const QString kNom = QStringLiteral("Nom");
    const QString kEmpreinte = QStringLiteral("Codeutil");
    const QString kDroits = QStringLiteral("DROITS");
    const QString kCleMemoire = QStringLiteral("Utilisateur");
    // Jet says 3011 for a missing table opened as a table; the engine here says 3078.
    bool tableAbsente(const vb::Erreur& e)
    {
        return e.numero() == 3011 || e.numero() == 3078;
    }

    // The table on its name index; the caller closes it.
    dao::Recordset ouvre(const dao::Database& db)
    {
        // The parameter is const, so the opening call works on a local copy of the handle.
        dao::Database base = db;
        return core::OuvreRecordsetTable(base, TableUtilisateurs, dao::dbOpenTable, kNom);
    }

    // Runs f on the open table and closes it both on return and on a vb::Erreur, which is then
    // passed on. The result is held in a variable until the table is closed, so f must return a
    // value; this is why ecrit returns true from its lambda.
    template <class F> auto avecTable(const dao::Database& db, F&& f)
    {
        dao::Recordset rs = ouvre(db);
        try {
            auto r = f(rs);
            core::FermeRecordset(rs);
            return r;
        } catch (const vb::Erreur&) {
            core::FermeRecordset(rs);
            throw;
        }
    }

    bool cherche(dao::Recordset& rs, const QString& nom)
    {
        return core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(nom) });
    }

    // A rights text that refuses every option leaves the user nothing to do.
    bool toutRefuse(const QString& droits)
    {
        for (int n = 1; n <= NombreOptions; ++n)
            if (!DroitRefuse(droits, n)) return false;
        return true;
    }

    // The masters as they would be once nom is saved. The name is removed first, then added back
    // if it keeps the right, so it counts once and by its new state: with masters A and B, A
    // losing the right leaves B; with A alone, the list is empty and the callers refuse.
    QStringList maitresApres(const QStringList& maitres, const QString& nom, bool maitre)
    {
        QStringList apres = maitres;
        apres.removeAll(nom);
        if (maitre) apres.append(nom);
        return apres;
    }

} // namespace

void declareStructureUtilisateurs(core::schema::Registre& r)
{
    using namespace core::schema;
    Table util(TableUtilisateurs, QStringLiteral("shell"));
    util.champs = {
        texte(kNom, 50).videPermis(),
        // A password hash, whatever the 4 characters typed.
        texte(kEmpreinte, 120).videPermis(),
        // The refused options, scrambled: all 148 refused do not hold in 255 characters.
        champ(kDroits, dao::dbMemo).videPermis(),
    };
    // ouvre opens the table on the index of this name and cherche seeks in it, so the index must
    // keep the name of the constant.
    util.index = { indexSur(kNom, kNom, false, true) };
    r.declare(BaseDossier, util);

    Table fax(QStringLiteral("Utilisateur"), QStringLiteral("shell"));
    fax.champs = { texte(QStringLiteral("Code"), 8).videPermis(), texte(kNom, 50).videPermis() };
    fax.index
        = { indexSur(QStringLiteral("Code"), QStringLiteral("Code"), true, true), indexSur(kNom, kNom) };
    r.declare(BaseDossier, fax);
}

// Each row ends with "/@/", the last one too: code "A1" and name "NOM1" give "A1@@NOM1/@/". A
// missing table is passed over in silence, while another error is reported and the rows read
// before it are still returned.
QString LitTableUtilisateur(dao::Database& db)
{
    QString texte;
    dao::Recordset rs;
    try {
        rs = core::OuvreRecordsetTable(
            db, QStringLiteral("Utilisateur"), dao::dbOpenTable, QStringLiteral("Code"));
        if (!core::VerifTableVide(rs)) {
            // The table was opened on the Code index; this switch makes the loop run in the order
            // of the names.
            rs.setIndex(kNom);
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                texte += vb::CStr(core::ValeurChamp(rs, QStringLiteral("Code"))) + QStringLiteral("@@")
                    + vb::CStr(core::ValeurChamp(rs, kNom)) + QStringLiteral("/@/");
        }
    } catch (const vb::Erreur& e) {
        if (!tableAbsente(e)) core::GereErreur(QStringLiteral("GLU"));
    }
    core::FermeRecordset(rs);
    return texte;
}

bool DroitRefuse(const QString& droits, int option)
{
    // The slashes on both sides keep numbers apart: "/12/" refuses option 12, but neither option 1
    // nor option 2.
    return droits.contains(QLatin1Char('/') + QString::number(option) + QLatin1Char('/'));
}

// ---------------------------------------------------------------- StockUtilisateurs

Protection StockUtilisateurs::protection() const
{
    return avecTable(m_db, [](dao::Recordset& rs) {
        // The reserved row is looked for first and decides the mode by itself, whatever other rows
        // there are.
        if (cherche(rs, NomSociete)) return Protection::MotDePasseSociete;
        return core::VerifTableVide(rs) ? Protection::Aucune : Protection::DroitsSelectifs;
    });
}

QStringList StockUtilisateurs::noms() const
{
    return avecTable(m_db, [](dao::Recordset& rs) {
        QStringList noms;
        // Tested before MoveFirst, which is an error in DAO on an empty recordset.
        if (core::VerifTableVide(rs)) return noms;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString nom = vb::CStr(core::ValeurChamp(rs, kNom));
            if (nom != NomSociete) noms.append(nom);
        }
        return noms;
    });
}

std::optional<FicheUtilisateur> StockUtilisateurs::lit(const QString& nom) const
{
    return avecTable(m_db, [&](dao::Recordset& rs) -> std::optional<FicheUtilisateur> {
        if (!cherche(rs, nom)) return std::nullopt;
        return FicheUtilisateur { vb::CStr(core::ValeurChamp(rs, kNom)),
            vb::CStr(core::ValeurChamp(rs, kEmpreinte)), LitChampCrypte(rs, kDroits) };
    });
}

// The name is set on a new row only; an existing row keeps it and has its hash and rights
// replaced. A save that does not succeed is raised as an error, so the caller never takes it for
// done.
void StockUtilisateurs::ecrit(const QString& nom, const QString& motDePasse, const QString& droits)
{
    avecTable(m_db, [&](dao::Recordset& rs) {
        if (cherche(rs, nom)) {
            rs.Edit();
        } else {
            rs.AddNew();
            rs(kNom).setValue(nom);
        }
        rs(kEmpreinte).setValue(EmpreinteMotDePasse(motDePasse));
        EcritChampCrypte(rs, kDroits, droits);
        if (core::MajEnregistrement(rs) != core::StatutOk) throw vb::Erreur(3197);
        return true;
    });
}

bool StockUtilisateurs::ecritDroits(const QString& nom, const QString& droits)
{
    return avecTable(m_db, [&](dao::Recordset& rs) {
        if (!cherche(rs, nom)) return false;
        // The hash field is left alone, so the user's password stays valid.
        rs.Edit();
        EcritChampCrypte(rs, kDroits, droits);
        if (core::MajEnregistrement(rs) != core::StatutOk) throw vb::Erreur(3197);
        return true;
    });
}

void StockUtilisateurs::remplaceEmpreinte(const QString& nom, const QString& motDePasse)
{
    // Another company's database read for a copy is never written.
    if (!m_db.Updatable()) return;
    avecTable(m_db, [&](dao::Recordset& rs) {
        if (!cherche(rs, nom)) return false;
        rs.Edit();
        rs(kEmpreinte).setValue(EmpreinteMotDePasse(motDePasse));
        // The outcome is dropped by this void method: an update that returns another status leaves
        // the row as it was and does not stop the login.
        return core::MajEnregistrement(rs) == core::StatutOk;
    });
}

bool StockUtilisateurs::supprime(const QString& nom)
{
    return avecTable(m_db, [&](dao::Recordset& rs) {
        // Nothing is deleted when the name is not found, so false means either an unknown user or
        // a failed deletion.
        return cherche(rs, nom) && core::SupprimeEnregistrement(rs) == core::StatutOk;
    });
}

void StockUtilisateurs::vide()
{
    dao::Database db = m_db;
    // dbFailOnError turns a deletion that fails into an error instead of letting it pass
    // unnoticed.
    db.Execute(QStringLiteral("DELETE FROM Sysutil;"), dao::dbFailOnError);
}

QStringList StockUtilisateurs::maitres() const
{
    return avecTable(m_db, [](dao::Recordset& rs) {
        QStringList maitres;
        if (core::VerifTableVide(rs)) return maitres;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString nom = vb::CStr(core::ValeurChamp(rs, kNom));
            // The reserved row is skipped: it carries the company password and is not a user who
            // could manage rights.
            if (nom != NomSociete && !DroitRefuse(LitChampCrypte(rs, kDroits), option::DroitsAcces))
                maitres.append(nom);
        }
        return maitres;
    });
}

// ---------------------------------------------------------------- login

ResultatConnexion ControleConnexion::verifie(const QString& nomTape, const QString& motDePasse)
{
    ResultatConnexion r;
    const Protection p = m_stock.protection();
    // Without protection anyone is accepted, with an empty rights text, which refuses nothing, and
    // as master.
    if (p == Protection::Aucune) {
        r.maitre = true;
        return r;
    }
    // The typed name is trimmed and upper-cased, " abc " becoming "ABC". The reserved name is used
    // untouched, because its leading blanks are part of the key; trimming also keeps a typed name
    // from ever matching it.
    const QString nom = p == Protection::MotDePasseSociete ? NomSociete : nomTape.trimmed().toUpper();
    if (nom.isEmpty()) return refusConnexion(ResultatConnexion::NomVide, MessageNomVide);
    const std::optional<FicheUtilisateur> fiche = m_stock.lit(nom);
    if (!fiche) return refusConnexion(ResultatConnexion::Inconnu, MessageUtilisateurInconnu);
    const ControleMotDePasse c = VerifieMotDePasse(fiche->empreinte, motDePasse);
    if (!c.accepte)
        return refusConnexion(ResultatConnexion::MotDePasseFaux, MessageMotDePasseFaux, BoutonsMotDePasseFaux);
    if (toutRefuse(fiche->droits)) return refusConnexion(ResultatConnexion::AccesRefuse, MessageAccesRefuse);
    // The old scrambled form gives way to the hash at the first good login.
    if (c.aRemplacer) m_stock.remplaceEmpreinte(nom, motDePasse);
    r.droits = fiche->droits;
    r.maitre = !DroitRefuse(fiche->droits, option::DroitsAcces);
    return r;
}

QString UtilisateurMemorise()
{
    const QString nom = core::LitIniAux(core::SectionPoste(), kCleMemoire).trimmed();
    // A stored "0" stands for no user, so it must not reach the login window as a name.
    return nom == QLatin1String("0") ? QString() : nom;
}

void MemoriseUtilisateur(const QString& nom)
{
    core::EcritIniAux(core::SectionPoste(), kCleMemoire, nom);
}

void OublieUtilisateur()
{
    core::RazCleIni(core::dossier().FichierIniSte, core::SectionPoste(), kCleMemoire);
}

// Expects an accepted result, as the issue is not tested here. An empty name, like the reserved
// one, is treated as the company login, and that login leaves the remembered user unchanged.
void AppliqueConnexion(const QString& nom, const QString& motDePasse, const ResultatConnexion& r)
{
    const bool societe = nom.isEmpty() || nom == NomSociete;
    // The company password logs in under the reserved name, so that the automation server,
    // which checks the same table, lets the program's link in.
    session() = { societe ? NomSociete : nom, motDePasse };
    AppliqueDroitsUtilisateur(r.droits);
    // Read after the rights are applied, since the answer must be that of the user who has just
    // logged in.
    core::dossier().PersonnalisationRefusee = OptionAutorisee(option::AdministrationInterface) ? 0 : 1;
    if (!societe) MemoriseUtilisateur(nom);
}

// ---------------------------------------------------------------- rights window

QString GestionDroits::mode() const
{
    // "N" covers both the company password and a table with no protection at all.
    return m_stock.protection() == Protection::DroitsSelectifs ? QStringLiteral("O") : QStringLiteral("N");
}

bool GestionDroits::chargeUtilisateur(const QString& nom, ArbreDroits& arbre) const
{
    const std::optional<FicheUtilisateur> fiche = nom.isEmpty() ? std::nullopt : m_stock.lit(nom);
    // An unknown or empty name gives an empty rights text, hence a tree with nothing refused.
    arbre.appliqueDroits(fiche ? fiche->droits : QString());
    return fiche.has_value();
}

GestionDroits::Refus GestionDroits::verifie(
    const QString& nom, const QString& motDePasse, const ArbreDroits& arbre) const
{
    if (nom.trimmed().isEmpty()) return { MessageNomObligatoire, TitreValidation, 1 };
    if (motDePasse.isEmpty()) return { MessageMotDePasseObligatoire, TitreValidation, 2 };
    // A user with every option refused would be turned away by ControleConnexion::verifie, so such
    // a tree is stopped before saving.
    if (!arbre.uneAccordee()) return { MessageUneOption, TitreValidation, 3 };
    return {};
}

bool GestionDroits::changeDeMode(bool selectif) const
{
    const Protection p = m_stock.protection();
    // An unprotected company gives false both ways, as its table has no rows to lose.
    return selectif ? p == Protection::MotDePasseSociete : p == Protection::DroitsSelectifs;
}

GestionDroits::Refus GestionDroits::controleMaitres(
    bool selectif, const QString& nom, const ArbreDroits& arbre) const
{
    if (!selectif) return {};
    // On a change of mode the existing rows are about to be deleted, so no present master counts
    // and the user being saved must hold the right.
    const QStringList avant = changeDeMode(true) ? QStringList() : m_stock.maitres();
    if (maitresApres(avant, nom, arbre.accorde(option::DroitsAcces)).isEmpty())
        return { MessageMaitreRequis, TitreValidation, 3 };
    return {};
}

void GestionDroits::enregistre(
    bool selectif, const QString& nom, const QString& motDePasse, const ArbreDroits& arbre)
{
    // Emptied before the user is written: a reserved row left behind would make protection() go on
    // answering company password mode.
    if (changeDeMode(selectif)) m_stock.vide();
    if (selectif) {
        m_stock.ecrit(nom, motDePasse, arbre.droitsRefuses());
        return;
    }
    // Saving the company password always starts from an empty table. With no password nothing is
    // written back, and the company becomes unprotected; otherwise the reserved row gets an empty
    // rights text, so its login is a master.
    m_stock.vide();
    if (!motDePasse.isEmpty()) m_stock.ecrit(NomSociete, motDePasse, QString());
}

GestionDroits::Refus GestionDroits::copie(const QString& cible, const ArbreDroits& arbre)
{
    // Checked before writing, as if the target already had the tree's rights: copying a tree
    // without the rights option onto the last master is refused.
    if (maitresApres(m_stock.maitres(), cible, arbre.accorde(option::DroitsAcces)).isEmpty())
        return { MessageMaitreRequis, TitreValidation, 3 };
    if (!m_stock.ecritDroits(cible, arbre.droitsRefuses()))
        return { MessageUtilisateurInconnu, TitreValidation, 1 };
    return {};
}

GestionDroits::Refus GestionDroits::peutSupprimer(const QString& nom) const
{
    const QStringList maitres = m_stock.maitres();
    // Only the sole master is protected. supprime does not make this test itself, so it must be
    // asked first.
    if (maitres.size() == 1 && maitres.first() == nom) return { MessageDernierMaitre, TitreSuppression, 1 };
    return {};
}

} // namespace session
