#include "lettering/lettrage.h"

#include "company/postepropre.h"
#include "company/reservations.h"
#include "company/taches.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "entry/voisinsecritures.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"
#include "platform/vb/operations.h"
#include "session/acces.h"

#include <QSet>
#include <algorithm>

namespace lettering {

namespace {

    constexpr int NombreCodes = 26 * 26 * 26;

    dao::Database& db() { return core::base().DbDossier; }

    QString texte(const dao::Recordset& rs, const QString& champ)
    {
        const vb::Variant v = core::ValeurChamp(rs, champ);
        return core::EstVide(v) ? QString() : vb::CStr(v);
    }
    long entier(const dao::Recordset& rs, const QString& champ, long defaut = 0)
    {
        const vb::Variant v = core::ValeurChamp(rs, champ);
        return core::EstVide(v) ? defaut : static_cast<long>(core::ValNum(v));
    }
    vb::Currency montant(const dao::Recordset& rs, const QString& champ)
    {
        const vb::Variant v = core::ValeurChamp(rs, champ);
        return core::EstVide(v) ? vb::Currency() : vb::Currency::fromDouble(core::ValNum(v));
    }

    // The vouchers of a set, reserved for this workstation while it is written.
    class PiecesReservees
    {
    public:
        ~PiecesReservees()
        {
            for (long p : std::as_const(m_tenues))
                session::LibereOptionContexte(OptionPiece, QString::number(p));
        }
        // False as soon as one voucher is given up; `refus` then names it.
        bool reserve(const QList<LigneLettrage>& lignes, const QString& attente, bool ignorePostePropre)
        {
            for (const LigneLettrage& l : lignes) {
                if (l.piece <= 0 || m_tenues.contains(l.piece)) continue;
                const company::PostePropreIgnore postePropre(ignorePostePropre);
                const bool ok = company::VerrouEnregistrementAttente(OptionPiece, QString::number(l.piece),
                    attente.arg(QString::number(l.piece), l.journal, l.reference),
                    { QString::number(OptionPieceSupprimee) });
                if (!ok) {
                    refus = QStringLiteral("Lettrage abandonné : la pièce ") + QString::number(l.piece)
                        + QStringLiteral(" est indisponible, aucune écriture n'a été lettrée.");
                    return false;
                }
                m_tenues.append(l.piece);
            }
            return true;
        }
        QString refus;

    private:
        QList<long> m_tenues;
    };

    LigneLettrage lit(const dao::Recordset& rs)
    {
        LigneLettrage l;
        l.numero = entier(rs, QStringLiteral("Numero"));
        l.piece = entier(rs, QStringLiteral("Piece"));
        l.compte = texte(rs, QStringLiteral("Compte"));
        l.journal = texte(rs, QStringLiteral("Journal"));
        l.reference = texte(rs, QStringLiteral("Reference"));
        l.carLett = texte(rs, QStringLiteral("CarLett")).trimmed();
        l.date = core::ValeurChamp(rs, QStringLiteral("Date"));
        const long sens = entier(rs, QStringLiteral("Sens"), 1);
        const long signe = entier(rs, QStringLiteral("Signe"), 1) < 0 ? -1 : 1;
        l.solde = vb::Currency::fromRaw(montant(rs, QStringLiteral("Montant")).raw() * (sens < 0 ? -1 : 1) * signe);
        return l;
    }

    vb::Variant dateLaPlusRecente(const QList<LigneLettrage>& lignes)
    {
        vb::Variant d;
        for (const LigneLettrage& l : lignes)
            if (!core::EstVide(l.date) && (core::EstVide(d) || vb::CDate(l.date).serie > vb::CDate(d).serie)) d = l.date;
        return d;
    }

    // The compensating voucher: the difference on the lettered account (opposite to the set's
    // balance), its counterpart on the difference account. The Numero of the first line.
    long ecritEcart(const QString& compte, vb::Currency solde, const Ecart& e, long& piece)
    {
        entry::EntetePiece entete;
        entry::InitEntetePiece(entete);
        entete.Journal = e.journal;
        entete.Date = e.date;
        entete.LibPiece = e.libelle;
        const auto ligne = [&](const QString& c, int sens) {
            entry::LigneEcriture l;
            entry::InitLigneEcriture(l);
            l.Compte = c;
            l.Journal = e.journal;
            l.Date = e.date;
            l.Reference = e.reference;
            l.LibManu = e.libelle;
            l.Sens = sens;
            l.Montant = vb::Currency::fromRaw(std::abs(solde.raw()));
            l.devMontant = l.Montant;
            return l;
        };
        const int sensCompte = solde.raw() > 0 ? -1 : 1;
        QList<entry::LigneEcriture> lignes { ligne(compte, sensCompte), ligne(e.compte, -sensCompte) };
        if (!entry::EcritPiece(entete, lignes))
            vb::leveErreur(vb::ErrAppelIncorrect, QStringLiteral("L'écriture compensatrice n'a pas pu être enregistrée."));
        piece = entete.Piece;
        return lignes.at(0).Numero;
    }

    void marque(dao::Recordset& rs, long numero, const QString& code, const QString& type, const vb::Variant& date)
    {
        rs.Seek(QStringLiteral("="), numero);
        if (rs.NoMatch()) vb::leveErreur(3021, QStringLiteral("Ecriture ") + QString::number(numero));
        // Inside the set's own transaction: no record bracket of the access layer.
        rs.Edit();
        rs(QStringLiteral("DateLett")) = date;
        rs(QStringLiteral("TypeLett")) = type;
        rs(QStringLiteral("CarLett")) = code;
        rs.Update();
    }

    class ServicesLettrage : public entry::ServicesEcritures
    {
    public:
        bool DelettreCode(const QString& code, const QString& compte) override
        {
            return mtDLettreEcritures(compte, code);
        }
        QString CodeLettrageSuivant(const QString& compte) override { return PrendCode(compte); }
    };

} // namespace

// ================================================================ codes

QString mtCalLettre(const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty()) return QStringLiteral("AAA");
    int car[3];
    for (int i = 0; i < 3; ++i)
        car[i] = i < c.size() ? c.at(i).unicode() : 'A' - 1;
    ++car[2];
    for (int i = 2; i > 0; --i)
        if (car[i] > 'Z') {
            car[i] = 'A';
            ++car[i - 1];
        }
    if (car[0] > 'Z') return QStringLiteral("AAA");
    QString r;
    for (int i = 0; i < 3; ++i)
        r += QChar(std::clamp(car[i], static_cast<int>('A'), static_cast<int>('Z')));
    return r;
}

QString mtLireCarLetSuiv()
{
    dao::Recordset rs = core::OuvreRecordsetTable(db(), QStringLiteral("DefSte"));
    const QString dernier = rs.Eof() ? QString() : texte(rs, QStringLiteral("DernCarLett"));
    core::FermeRecordset(rs);
    return mtCalLettre(dernier);
}

bool mtEcrireCarLet(const QString& code)
{
    dao::Recordset rs = core::OuvreRecordsetTable(db(), QStringLiteral("DefSte"));
    if (rs.Eof()) {
        core::FermeRecordset(rs);
        return false;
    }
    core::EditeEnregistrementSimple(rs);
    rs(QStringLiteral("DernCarLett")) = code;
    rs(QStringLiteral("DateDerModif")) = vb::Variant(vb::Now());
    const bool ok = core::ValideEnregistrement(rs) == 0;
    core::FermeRecordset(rs);
    return ok;
}

bool CodeValide(const QString& code)
{
    if (code.size() != 3) return false;
    return std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

QString PrendCode(const QString& compte)
{
    QString code = mtLireCarLetSuiv();
    // The next code of the sequence is nearly always free on the account: one look for it. Only
    // when the account still carries it (after the wrap) are the account's codes read, once.
    if (!core::EstVide(core::ValeurRequete(QStringLiteral("SELECT TOP 1 Numero FROM Ecritures WHERE Compte = ")
            + jetsql::sqlTexte(compte) + QStringLiteral(" AND CarLett = ") + jetsql::sqlTexte(code)))) {
        QSet<QString> pris;
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT DISTINCT CarLett FROM Ecritures WHERE Compte = ") + jetsql::sqlTexte(compte)
                + QStringLiteral(" AND CarLett <> ''"),
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            pris.insert(texte(rs, QStringLiteral("CarLett")).trimmed().toUpper());
        core::FermeRecordset(rs);
        int i = 0;
        for (; i < NombreCodes && pris.contains(code); ++i)
            code = mtCalLettre(code);
        if (i == NombreCodes) return {};
    }
    return mtEcrireCarLet(code) ? code : QString();
}

// ================================================================ accounts

bool CompteLettrable(const QString& compte)
{
    if (compte.trimmed().isEmpty()) return false;
    const vb::Variant v = core::ValeurRequete(
        QStringLiteral("SELECT FlCLet FROM PlanCp WHERE Compte = ") + jetsql::sqlTexte(compte));
    return !core::EstVide(v) && core::ValNum(v) != 0;
}

QString ReserveCompte(const QString& compte, bool ignorePostePropre)
{
    const company::PostePropreIgnore postePropre(ignorePostePropre);
    return company::VerrouEnregistrement(OptionCompte, compte,
        { QString::number(OptionSaisieCompte), QString::number(OptionCompte), QString::number(OptionRapprochement),
            QString::number(OptionPointage) });
}

void LibereCompte(const QString& compte)
{
    if (!compte.isEmpty()) session::LibereOptionContexte(OptionCompte, compte);
}

// ================================================================ a set

QList<LigneLettrage> LitLignes(const QList<long>& numeros)
{
    QList<LigneLettrage> lignes;
    dao::Recordset rs = core::OuvreRecordsetTable(db(), QStringLiteral("Ecritures"));
    rs.setIndex(QStringLiteral("Numero"));
    for (long n : numeros) {
        rs.Seek(QStringLiteral("="), n);
        if (!rs.NoMatch()) lignes.append(lit(rs));
    }
    core::FermeRecordset(rs);
    return lignes;
}

vb::Currency Solde(const QList<LigneLettrage>& lignes)
{
    qint64 s = 0;
    for (const LigneLettrage& l : lignes)
        s += l.solde.raw();
    return vb::Currency::fromRaw(s);
}

QString ConditionLettrage(
    const QString& compte, const QList<LigneLettrage>& lignes, const QList<long>& numeros, bool ecart)
{
    if (lignes.isEmpty()) return QStringLiteral("Aucune écriture à lettrer.");
    if (lignes.size() != QSet<long>(numeros.begin(), numeros.end()).size())
        return QStringLiteral("Une écriture de la sélection n'existe plus.");
    if (!CompteLettrable(compte)) return QStringLiteral("Le compte ") + compte + QStringLiteral(" n'est pas lettrable.");
    for (const LigneLettrage& l : lignes) {
        if (l.compte.compare(compte, Qt::CaseInsensitive) != 0)
            return QStringLiteral("L'écriture ") + QString::number(l.numero) + QStringLiteral(" n'est pas sur le compte ")
                + compte + QLatin1Char('.');
        if (!l.carLett.isEmpty())
            return QStringLiteral("L'écriture ") + QString::number(l.numero) + QStringLiteral(" est déjà lettrée.");
    }
    if (Solde(lignes).raw() != 0 && !ecart) return QStringLiteral("Les écritures sélectionnées ne sont pas soldées.");
    return {};
}

Issue LettreEnsemble(const Ensemble& ensemble)
{
    Issue issue;
    const QList<LigneLettrage> lignes = LitLignes(ensemble.numeros);
    issue.refus = ConditionLettrage(ensemble.compte, lignes, ensemble.numeros, ensemble.ecart.has_value());
    if (!issue.refus.isEmpty()) {
        core::AfficheStatut(issue.refus);
        return issue;
    }
    PiecesReservees pieces;
    if (!pieces.reserve(lignes, ensemble.attente, ensemble.ignorePostePropre)) {
        issue.refus = pieces.refus;
        core::AfficheStatutAlerte(issue.refus);
        return issue;
    }
    const vb::Variant date = core::EstVide(ensemble.date) ? dateLaPlusRecente(lignes) : ensemble.date;
    try {
        company::TransactionPoste transaction;
        if (!transaction.debutee()) {
            issue.refus = QStringLiteral("Lettrage abandonné : la transaction n'a pas pu commencer.");
            return issue;
        }
        // Read again inside the bracket: another workstation may have lettered a line meanwhile.
        const QList<LigneLettrage> relues = LitLignes(ensemble.numeros);
        issue.refus = ConditionLettrage(ensemble.compte, relues, ensemble.numeros, ensemble.ecart.has_value());
        if (!issue.refus.isEmpty()) {
            core::AfficheStatut(issue.refus);
            return issue;
        }
        const QString code = PrendCode(ensemble.compte);
        if (code.isEmpty()) {
            issue.refus = QStringLiteral("Plus aucun code de lettrage n'est libre pour le compte ") + ensemble.compte
                + QLatin1Char('.');
            core::AfficheStatut(issue.refus);
            return issue;
        }
        QList<long> numeros = ensemble.numeros;
        const vb::Currency solde = Solde(relues);
        if (solde.raw() != 0 && ensemble.ecart)
            numeros.append(ecritEcart(ensemble.compte, solde, *ensemble.ecart, issue.pieceEcart));
        dao::Recordset rs = core::OuvreRecordsetTable(db(), QStringLiteral("Ecritures"));
        rs.setIndex(QStringLiteral("Numero"));
        for (long n : std::as_const(numeros))
            marque(rs, n, code, ensemble.type, date);
        core::FermeRecordset(rs);
        if (!transaction.valide()) {
            issue.refus = QStringLiteral("Lettrage abandonné : l'enregistrement n'a pas pu être validé.");
            return issue;
        }
        issue.fait = true;
        issue.code = code;
        issue.refus.clear();
    } catch (const vb::Erreur& e) {
        core::GereErreur(QStringLiteral("Lettrage (LE)"), e.numero(), e.description());
        issue.refus = QStringLiteral("Lettrage abandonné : ") + e.description();
        return issue;
    }
    // The VAT-on-encashment register of the payments lettered, once the lettering is committed,
    // in a transaction of its own.
    try {
        entry::servicesEcritures().MajTvaEncaissementLettrage(ensemble.compte, issue.code);
    } catch (const vb::Erreur& e) {
        core::GereErreur(QStringLiteral("Lettrage (TVA)"), e.numero(), e.description());
    }
    entry::PieceCourante();
    return issue;
}

// ================================================================ unlettering

bool mtDLettreEcritures(const QString& compte, const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty() || compte.trimmed().isEmpty()) return false;
    QList<LigneLettrage> lignes;
    dao::Recordset rs = db().OpenRecordset(
        QStringLiteral("SELECT * FROM Ecritures WHERE Compte = ") + jetsql::sqlTexte(compte)
            + QStringLiteral(" AND CarLett = ") + jetsql::sqlTexte(c),
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        lignes.append(lit(rs));
    core::FermeRecordset(rs);
    if (lignes.isEmpty()) return false;
    PiecesReservees pieces;
    if (!pieces.reserve(lignes,
            QStringLiteral("La pièce %1 (Journal %2, référence %3) est indisponible. Il faut la libérer afin que le "
                           "traitement continue."),
            false)) {
        core::AfficheStatut(pieces.refus.replace(QStringLiteral("Lettrage"), QStringLiteral("Délettrage"))
                                .replace(QStringLiteral("lettrée"), QStringLiteral("délettrée")));
        return false;
    }
    try {
        company::TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        core::ExecuteSQL(
            QStringLiteral("UPDATE Ecritures SET CarLett = '', TypeLett = '', DateLett = Null WHERE Compte = ")
            + jetsql::sqlTexte(compte) + QStringLiteral(" AND CarLett = ") + jetsql::sqlTexte(c));
        for (const LigneLettrage& l : std::as_const(lignes))
            if (!entry::servicesEcritures().SupprimeTvaEncaissement(l.numero, false))
                vb::leveErreur(vb::ErrAppelIncorrect, QStringLiteral("Le registre de TVA sur encaissement n'a pas pu être mis à jour."));
        if (!transaction.valide()) return false;
    } catch (const vb::Erreur& e) {
        core::GereErreur(QStringLiteral("Délettrage (DL)"), e.numero(), e.description());
        return false;
    }
    entry::PieceCourante();
    return true;
}

void installeLettrage()
{
    static ServicesLettrage services;
    entry::installeServicesEcritures(&services);
}

} // namespace lettering
