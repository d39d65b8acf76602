/*
 * Holds the header state of a voucher entry window and checks what is typed in it: the journal,
 * then the month, then the date. Loading a journal sets the first enterable date and the numbering
 * mode, which the later checks and the proposed reference read from the shared state. BornesDates
 * turns a month into a period and keeps its text; that text decides whether the date field is read
 * as a day or as a full date. The text checks return an empty string to accept and a message to
 * refuse.
 */
#include "entry/saisie.h"

#include "core/divers.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "entry/ecritures.h"
#include "entry/reference.h"
#include "entry/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "session/servicessaisie.h"

namespace entry {

namespace {

    QString courte(const vb::Variant& d) { return vb::Format(d, QStringLiteral("dd/mm/yy")); }
    // Same "mm/yy" form as the remembered month, so two dates can be compared by month as plain
    // text.
    QString mois(const vb::Variant& d) { return vb::Format(d, QStringLiteral("mm/yy")); }
    vb::Variant premierDuMois(const vb::Variant& d)
    {
        return vb::Variant(vb::DateSerial(vb::Year(d), vb::Month(d), 1));
    }

} // namespace

SaisieEcritures::SaisieEcritures() = default;
SaisieEcritures::~SaisieEcritures() = default;

// The first test that matches gives the message: a voucher both validated and declared for VAT is
// reported as validated.
QString SaisieEcritures::RefusPiece(long piece)
{
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Etat, FlReport, DeclarationTVA FROM EcrEnt WHERE Piece = ") + QString::number(piece),
        dao::dbOpenSnapshot);
    if (rs.Eof()) return {};
    if (core::ValNum(rs(QStringLiteral("Etat")).Value()) == EtatValide)
        return QStringLiteral("!#Cette écriture est clôturée. Elle ne peut être modifiée.");
    if (core::ValNum(rs(QStringLiteral("FlReport")).Value()) != 0)
        return QStringLiteral("!#Cette écriture est une écriture de report.@Elle ne peut être modifiée.");
    const QString declaration = vb::CStr(core::SansNull(rs(QStringLiteral("DeclarationTVA")).Value()));
    if (!declaration.isEmpty())
        return QStringLiteral("!#Cette écriture se trouve dans la déclaration de TVA : ") + declaration
            + QStringLiteral(".@Elle ne peut être modifiée.");
    return {};
}

// The single-voucher fields are set only once the header has been read, so a missing voucher
// leaves them unchanged.
bool SaisieEcritures::OuvrePiece(long piece, long numero)
{
    if (!LitEntete(piece)) return false;
    m_etat.pieceUnique = true;
    m_etat.numeroUnique = numero;
    return true;
}

bool SaisieEcritures::LitEntete(long piece)
{
    dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("EcrEnt"));
    // Seek searches the current index, so the index has to be chosen before it.
    rs.setIndex(QStringLiteral("Piece"));
    rs.Seek(QStringLiteral("="), static_cast<int>(piece));
    const bool trouve = !rs.NoMatch();
    // On a miss the current header is not touched.
    if (trouve) LitEntetePiece(rs, m_etat.entete);
    rs.Close();
    return trouve;
}

QString EtatSaisie::journalPiece() const
{
    return core::TexteOuVide(entete.Journal);
}

QString EtatSaisie::devisePiece() const
{
    return core::TexteOuVide(entete.Devise);
}

QString EtatSaisie::libPiece() const
{
    return core::TexteOuVide(entete.LibPiece);
}

// Brings today back inside the open fiscal years: with years ending on 31/12/23, 15/03/24 gives
// 31/12/23. A bound that is not a date is not applied.
vb::Variant SaisieEcritures::DateInitiale()
{
    const core::DossierOuvert& d = core::dossier();
    const vb::Variant aujourdhui(vb::Date());
    if (EstDateSaisie(d.DateDebutExercices)
        && SerieDateSaisie(aujourdhui) < SerieDateSaisie(d.DateDebutExercices))
        return d.DateDebutExercices;
    if (EstDateSaisie(d.DateFinExercices)
        && SerieDateSaisie(aujourdhui) > SerieDateSaisie(d.DateFinExercices))
        return d.DateFinExercices;
    return aujourdhui;
}

void SaisieEcritures::InitialiseEntete()
{
    EtatSaisie& e = m_etat;
    InitEntetePiece(e.entete);
    e.entete.Date = DateInitiale();
    e.entete.Devise = core::dossier().MonnaieDossier;
    e.entete.Journal = QString();
    // Comes after the date is set: BornesDates keeps a date that already lies in the month it
    // receives.
    BornesDates(mois(e.entete.Date));
}

// Refuses only a blank code; whether the journal can be used is settled by ChargeJournal.
QString SaisieEcritures::ControleJournal(const QString& code)
{
    if (code.trimmed().isEmpty()) return QStringLiteral("!#Veuillez renseigner le code du journal à mouvementer.");
    return {};
}

bool SaisieEcritures::lisJournal(server::ClsJournal& j)
{
    EtatSaisie& e = m_etat;
    e.nomJournal = j.vNom();
    e.typeJournal = j.vType();
    // Reduced to one capital letter so that NouvellePiece can compare it with
    // NumerotationManuelle.
    e.numerotation = j.vNumauto().left(1).toUpper();
    e.derniereReference = j.vNumPiece();
    e.compteTresorerie = j.vCmpts();
    e.compteAttente = j.vCmptAtt();
    e.racines = j.vRacines();
    e.comptesRaccourcis.clear();
    // Empty slots are skipped, so ranks shift: with slots 1, 3 and 4 filled, the account of slot 3
    // is second in the list.
    for (int i = 1; i <= 9; ++i)
        if (!j.vCmpt(i).isEmpty()) e.comptesRaccourcis << j.vCmpt(i);
    vb::Variant debut = core::dossier().DateDebutExercices;
    const vb::Variant premiere = EstDateSaisie(debut) ? j.DateSaisissable(debut) : vb::Variant();
    // Falls back on the start of the fiscal years when the journal gives no usable date.
    e.premiereDate = EstDateSaisie(premiere) ? premiere : core::dossier().DateDebutExercices;
    e.journalCloture = EstDateSaisie(j.vMoisClot());
    return true;
}

// An account that exists is left alone, its name included; only a missing one is created and saved
// under the given name.
void SaisieEcritures::creeCompteManquant(const QString& compte, const QString& nom)
{
    if (compte.isEmpty()) return;
    server::ClsCompte c;
    if (c.Existe(compte)) return;
    c.Init(compte, server::ModeCreation);
    c.setNom(nom);
    c.Maj();
}

bool SaisieEcritures::ChargeJournal(QString code)
{
    server::ClsJournal verification;
    verification.SetMessage(true);
    if (!verification.InitIdSaisi(code, nullptr, QString(), true)) return false;
    server::ClsJournal j;
    if (!j.Init(code)) return false;
    // First write to the state, placed after both tests that can refuse the journal.
    lisJournal(j);
    EtatSaisie& e = m_etat;
    creeCompteManquant(e.compteAttente, QStringLiteral("Compte d'attente"));
    // The plain caption is put back first, otherwise a journal without a treasury account would
    // keep the previous one's balance.
    e.legende = QStringLiteral("Saisie des écritures");
    if (e.typeJournal == QLatin1String("T") && !e.compteTresorerie.isEmpty()) {
        creeCompteManquant(e.compteTresorerie, QStringLiteral("Compte de trésorerie"));
        server::ClsCompte c;
        if (c.Init(e.compteTresorerie)) {
            // Debit minus credit: 1500 against 600 shows 900, and a credit balance shows as
            // negative.
            const double solde = vb::CDbl(vb::Variant(c.vDebit(2))) - vb::CDbl(vb::Variant(c.vCredit(2)));
            e.legende = LegendeTresorerie(c.vCompte(), c.vNom(), solde);
        }
    }
    // Needs the first enterable date that lisJournal has just stored.
    e.moisSaisissables = MoisSaisissables();
    e.options = ChargeOptionsSaisie(code, e.typeJournal);
    e.journal = code;
    return true;
}

// Only the shortcut accounts are refreshed; the last reference and the first enterable date stay
// as loaded. A refusal leaves the list untouched.
bool SaisieEcritures::VerifieJournal(QString code)
{
    server::ClsJournal j;
    j.SetMessage(true);
    if (!j.InitIdSaisi(code, nullptr, QString(), true)) return false;
    m_etat.comptesRaccourcis.clear();
    for (int i = 1; i <= 9; ++i)
        if (!j.vCmpt(i).isEmpty()) m_etat.comptesRaccourcis << j.vCmpt(i);
    return true;
}

QString SaisieEcritures::LegendeTresorerie(const QString& compte, const QString& nom, double solde) const
{
    const int decimales = core::dossier().NbDecimalesDossier;
    // Rounding to the company's decimals removes the floating-point residue of the subtraction.
    return QStringLiteral("Saisie des écritures - Compte de trésorerie ") + compte + u' ' + nom
        + QStringLiteral(" (Solde : ") + vb::CStr(vb::Variant(core::Arrondi(solde, decimales))) + u')';
}

QString SaisieEcritures::ControleMois(const QString& texte) const
{
    const EtatSaisie& e = m_etat;
    // A blank month stands for the whole open period, which bank statement entry does not accept.
    if (texte.trimmed().isEmpty()) {
        if (e.releveBancaire())
            return QStringLiteral("!#Vous devez saisir un mois car vous utilisez@le mode saisie relevé bancaire");
        return {};
    }
    // The month is judged by its last day: with a first enterable date of 15/03/24, "03/24"
    // becomes 31/03/24 and passes, while "02/24" becomes 29/02/24 and is refused when the journal
    // has a closed month.
    const vb::Variant fin = core::FinDeMois(vb::Variant(texte));
    if (!EstDateSaisie(fin)) return QStringLiteral("!#Le mois saisi n'est pas valide.");
    if (e.journalCloture && EstDateSaisie(e.premiereDate)
        && SerieDateSaisie(fin) < SerieDateSaisie(e.premiereDate))
        return QStringLiteral("!#Vous devez saisir un mois supérieur au dernier mois clôturé du journal.@Le premier mois "
                              "saisissable est ")
            + mois(e.premiereDate);
    const core::DossierOuvert& d = core::dossier();
    if (SerieDateSaisie(fin) < SerieDateSaisie(d.DateDebutExercices)
        || SerieDateSaisie(fin) > SerieDateSaisie(d.DateFinExercices))
        return QStringLiteral("!#Vous devez saisir un mois appartenant à l'exercice en cours.@Du ")
            + courte(d.DateDebutExercices) + QStringLiteral(" au ") + courte(d.DateFinExercices) + u'.';
    return {};
}

void SaisieEcritures::BornesDates(const QString& texte)
{
    EtatSaisie& e = m_etat;
    const core::DossierOuvert& d = core::dossier();
    // Kept as typed, because MoisChange compares with it and ControleDate appends it to the day.
    e.moisMemorise = texte;
    const vb::Variant fin = texte.trimmed().isEmpty() ? vb::Variant() : core::FinDeMois(texte);
    if (EstDateSaisie(fin)) {
        e.debutPeriode = premierDuMois(fin);
        e.finPeriode = fin;
        // The voucher's day stays when the month is its own, else it starts on the 1st.
        if (!EstDateSaisie(e.entete.Date) || mois(e.entete.Date) != mois(fin)) e.entete.Date = e.debutPeriode;
        return;
    }
    // Without a month the period runs from the first enterable date to the end of the fiscal
    // years, and the voucher's date is not moved.
    e.debutPeriode = EstDateSaisie(e.premiereDate) ? e.premiereDate : d.DateDebutExercices;
    e.finPeriode = d.DateFinExercices;
}

// For 05/03/24 the field shows "5" when a month is set up, and "05/03/24" when none is.
QString SaisieEcritures::TexteDate() const
{
    const EtatSaisie& e = m_etat;
    if (!EstDateSaisie(e.entete.Date)) return {};
    if (e.moisMemorise.isEmpty()) return courte(e.entete.Date);
    return QString::number(vb::Day(e.entete.Date));
}

// The date is written before it is checked, so the caller may use it only when the returned text
// is empty.
QString SaisieEcritures::ControleDate(const QString& texte, vb::Variant& date) const
{
    const EtatSaisie& e = m_etat;
    const QString t = texte.trimmed();
    if (e.moisMemorise.isEmpty()) {
        // With no month set up, an empty field or a two-character text gives today.
        date = t.isEmpty() || t.size() == 2 ? vb::Variant(vb::Date()) : core::DateSiecle(vb::Variant(t));
    } else {
        // Only the first two characters count: "05" with the month "03/24" is read as 05/03/24.
        date = core::DateSiecle(QString(t.left(2) + u'/' + e.moisMemorise));
    }
    const core::DossierOuvert& d = core::dossier();
    const vb::Variant premiere = EstDateSaisie(e.premiereDate) ? e.premiereDate : d.DateDebutExercices;
    if (!EstDateSaisie(date) || SerieDateSaisie(date) < SerieDateSaisie(premiere)
        || SerieDateSaisie(date) > SerieDateSaisie(d.DateFinExercices))
        return QStringLiteral("!#Vous devez saisir une date comprise@entre le ") + courte(premiere) + QStringLiteral(" et le ")
            + courte(d.DateFinExercices) + u'.';
    return {};
}

QStringList SaisieEcritures::MoisSaisissables() const
{
    QStringList liste { QStringLiteral("Tous") };
    const core::DossierOuvert& d = core::dossier();
    if (!EstDateSaisie(d.DateDebutExercices) || !EstDateSaisie(d.DateFinExercices)) return liste;
    // Starting on the 1st keeps the last month in the list: from 15/03/24 to 30/06/24 the rows run
    // from March to June.
    vb::Variant m
        = premierDuMois(EstDateSaisie(m_etat.premiereDate) ? m_etat.premiereDate : d.DateDebutExercices);
    const double fin = SerieDateSaisie(d.DateFinExercices);
    // The counter stops the list at 600 months, whatever the closing date.
    for (int garde = 0; SerieDateSaisie(m) <= fin && garde < 600; ++garde) {
        liste << vb::Format(m, QStringLiteral("mmmm yyyy"));
        m = vb::Variant(vb::DateAdd(QStringLiteral("m"), 1, m));
    }
    return liste;
}

// Reverses the rows of MoisSaisissables: the month name is matched whatever its case and the rest
// is the year, so March 2024 gives "03/24". A row with no known month name gives "", like "Tous".
QString SaisieEcritures::MoisDeLigne(const QString& ligne)
{
    if (ligne.toUpper() == QLatin1String("TOUS")) return {};
    for (int m = 1; m <= 12; ++m) {
        const QString nom = vb::MonthName(m);
        if (ligne.startsWith(nom, Qt::CaseInsensitive)) {
            const int annee = ligne.mid(nom.size()).trimmed().toInt();
            return mois(vb::Variant(vb::DateSerial(annee, m, 1)));
        }
    }
    return {};
}

void SaisieEcritures::NouvellePiece()
{
    EtatSaisie& e = m_etat;
    e.session = session::HorodatageNom();
    // A voucher that already has a number keeps its header and reference; only the entry session
    // is renewed.
    if (e.entete.Piece != 0) return;
    if (e.numerotation != NumerotationManuelle) {
        server::ClsJournal j;
        // The journal is read again because its last reference may have moved since it was loaded.
        // If that fails, the previous proposal stays.
        if (j.Init(e.journal)) {
            e.derniereReference = j.vNumPiece();
            e.reference = ReferenceSuivante(j.vNumPiece());
        }
    } else {
        e.reference.clear();
    }
    // Copied before the reset, which would otherwise lose the date, currency and state carried
    // over to the next voucher.
    const EntetePiece ancienne = e.entete;
    InitEntetePiece(e.entete);
    e.entete.Journal = e.journal;
    e.entete.Date = ancienne.Date;
    e.entete.Devise = ancienne.Devise;
    e.entete.Etat = ancienne.Etat;
    e.entete.LibPiece = QString();
    e.enteteModifiee = false;
    e.libelleModifie = false;
    e.codeModele.clear();
    e.enteteAEcrire = true;
}

} // namespace entry
