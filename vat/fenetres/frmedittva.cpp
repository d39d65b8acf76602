/*
 * Runs the criteria window of the VAT editions: a range of months, a VAT type, an output and a
 * print model. The fields are copied into m_edition just before they are checked and again before
 * the request is built, so the request, the emptiness test and the call-backs work on the same
 * criteria. The VAT type also decides which models are listed, so a change of type loads them
 * again. During printing, values come back through FROMQORIMPR(), which asks m_edition or hands
 * the code to the base window.
 */
#include "vat/fenetres/frmedittva.h"

#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/saisies.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "print/proprietaire.h"
#include "session/commandes.h"
#include "session/societe.h"
#include "statements/fenetres/placement.h"

namespace vat {

namespace {

    using statements::placement::champ;
    using statements::placement::libelle;

    // The codes of the call-back beside those of the frame.
    constexpr int kValeurNommee = 2;
    constexpr int kConditionJournaux = 8;
    constexpr int kGroupement = 9;

    const QString AideMois = QStringLiteral("F4 : Calendrier, Périodes prédefinies");

    // Tells whether a request gives at least one row: only the end-of-set mark is tested, on a
    // read-only snapshot. An error in the SQL is not caught here and goes up to the caller.
    bool aDesLignes(const QString& sql)
    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
        const bool lignes = !rs.Eof();
        rs.Close();
        return lignes;
    }

    QString dateTexte(const vb::Variant& d) { return d.isEmpty() || d.isNull() ? QString() : vb::Format(d, QStringLiteral("dd/mm/yyyy")); }

} // namespace

FrmEditTva::FrmEditTva()
    : FenetreCriteresEdition(QStringLiteral("FrmEditTva"))
{
}

void FrmEditTva::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Caption(TitreEditionTva);
    Move(0, 0, 7400, 5400);
    // y is the running vertical position: each block is placed at it and then moves it down, so
    // the order of these calls is the order on screen.
    double y = statements::placement::periode(*this, ChampDu, ChampAu, QStringLiteral("D MA RCH "), 420);
    Saisie(ChampDu).Format(QStringLiteral("MA;R"));
    Saisie(ChampAu).Format(QStringLiteral("MA;R"));
    libelle(Texte.cree(ChampType), QStringLiteral("Type TVA:"), statements::placement::Libelle, y);
    qorctl::StdSais& type = Saisie.cree(ChampType);
    type.TypeChamp(3);
    type.Format(QStringLiteral("&TVA sur les débits;TVA sur les &encaissements;TVA &globale"));
    // Set before Change is assigned, so this first value does not call ChangeType() while the
    // window is still being built.
    type.Text(QStringLiteral("T"));
    type.Move(statements::placement::Champ, y, 2700, 315);
    type.Change = [this] {
        try {
            ChangeType();
        } catch (const vb::Erreur&) {
            piege(QStringLiteral(" (SC)"));
        }
    };
    y += statements::placement::Ligne + 120;
    double bas = ConstruitEdition(y, 7, ChampSortie);
    // No edition date on these editions (the months say the period): the output and the models
    // take its row.
    Saisie(7).Visible(false);
    Texte1(10).Visible(false);
    for (forms::Control* c : std::initializer_list<forms::Control*> { &Texte1(11), &Saisie(ChampSortie), &Texte1(12), &lstParam })
        c->Top(c->Top() - 360);
    // The buttons are placed from bas, so it must go up by the same 360 as the controls above.
    bas -= 360;
    ConstruitBoutons(bas, QStringLiteral("&Filtres;F6"), QStringLiteral("&Sauvegarde;F7"), QStringLiteral("&Restauration;F8"));
    Bouton(BoutonSauver).ToolTipText(QStringLiteral("Sauvegarde critères d'édition"));
    Bouton(BoutonRestaurer).ToolTipText(QStringLiteral("Restauration critères d'édition"));
}

void FrmEditTva::Form_Load()
{
    try {
        // The same T that Construit() puts in the field. The test after ChargeCadre() then finds a
        // difference only if another type was restored and is not yet in m_edition.
        m_edition.type = TypeEditionTvaDe(QStringLiteral("T"));
        DeclarePeriode(QStringLiteral("MA"), ChampDu, ChampAu, ChampPeriode, AideMois);
        ChargeCadre(QStringLiteral("Ecritures"));
        // Restored criteria may have chosen another type.
        if (TypeEditionTvaDe(Saisie(ChampType).Text()).code != m_edition.type.code) ChangeType();
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

void FrmEditTva::ChangeType()
{
    const TypeEditionTva t = TypeEditionTvaDe(Saisie(ChampType).Text());
    // The models are loaded again only when the code really changes; rewriting the same type
    // leaves the list alone.
    if (t.code == m_edition.type.code) return;
    m_edition.type = t;
    ChargeParametrages();
}

void FrmEditTva::LitCriteres()
{
    m_edition.type = TypeEditionTvaDe(Saisie(ChampType).Text());
    m_edition.moisDebut = Saisie(ChampDu).Text().trimmed();
    m_edition.moisFin = Saisie(ChampAu).Text().trimmed();
    m_edition.codePeriode = Saisie(ChampPeriode).Text();
    m_edition.filtre = FiltreSupplementaire();
}

bool FrmEditTva::ControleGroupes()
{
    LitCriteres();
    try {
        // A filter that cannot be used is reported by an exception; its description becomes the
        // message shown, and the false result refuses the criteria.
        m_edition.VerifieFiltre();
    } catch (const vb::Erreur& e) {
        MessageValidation = e.description();
        core::MsgBoite(MessageValidation, statements::TitreValidation);
        return false;
    }
    return true;
}

QString FrmEditTva::CreeRequete()
{
    LitCriteres();
    m_edition.VideTableau();
    return m_edition.CreeRequete();
}

// Relies on the type that CreeRequete() has just read. With type 1 only sql is tried, with type 2
// only the payments request. With any other number the payments are queried only if sql gave no
// row, and one row in either is enough.
bool FrmEditTva::RequeteVide(const QString& sql)
{
    // The débit rows for the débit and overall editions; the payments for the encashment and
    // overall ones.
    if (m_edition.type.numero != 2 && aDesLignes(sql)) return false;
    if (m_edition.type.numero != 1 && aDesLignes(m_edition.CreeRequeteEncaissement())) return false;
    return true;
}

vb::Variant FrmEditTva::Verbe(const QString& verbe, QList<vb::Variant>& args)
{
    return m_edition.Verbe(verbe, args);
}

vb::Variant FrmEditTva::ValeurRubrique(QList<vb::Variant>& args)
{
    if (args.isEmpty()) return vb::Variant(QString());
    return m_edition.ValeurNumerotee(static_cast<int>(core::ValNum(args.at(0))));
}

vb::Variant FrmEditTva::FROMQORIMPR(int& code, QList<vb::Variant>& args)
{
    switch (code) {
    // The first argument is the name, compared without case or outer spaces; the others go to
    // Verbe() as a copy, so changes made there do not reach the caller's list. An empty result
    // becomes 0.
    case kValeurNommee: {
        if (args.isEmpty()) return vb::Variant(0);
        const QString nom = vb::CStr(args.first()).trimmed().toUpper();
        QList<vb::Variant> reste = args.mid(1);
        const vb::Variant r = Verbe(nom, reste);
        return r.isEmpty() ? vb::Variant(0) : r;
    }
    case kConditionJournaux:
        return vb::Variant(m_edition.ConditionJournal());
    case kGroupement:
        return vb::Variant(m_edition.Groupement(args.isEmpty() ? QString() : vb::CStr(args.first())));
    case print::ExemplaireTermine:
        core::AfficheStatut(QString());
        return vb::Variant(0);
    default:
        return FenetreCriteresEdition::FROMQORIMPR(code, args);
    }
}

// Both months are checked whichever field is left, each taken as its first day. With a start date
// of 01/04/2024, 03/2024 becomes 01/03/2024 and is refused, while 04/2024 passes. An empty month,
// or one that gives no date, is skipped.
void FrmEditTva::SaisieQuittee(int Index)
{
    if (Index != ChampDu && Index != ChampAu) return;
    const core::DossierOuvert& d = core::dossier();
    if (d.DateDebutExercices.isEmpty() || d.DateDebutExercices.isNull()) return;
    const vb::DateVB debut = vb::CDate(d.DateDebutExercices);
    for (int i : { ChampDu, ChampAu }) {
        const QString t = Saisie(i).Text().trimmed();
        if (t.isEmpty()) continue;
        const vb::Variant jour = core::DateSiecle(vb::Variant(QStringLiteral("01/") + t));
        if (jour.isEmpty() || jour.isNull() || vb::CDate(jour) >= debut) continue;
        // The field just left gets back the value it had on entry, before the message is shown and
        // the focus returns to it.
        Saisie(Index).Text(Saisie(Index).ValeurGotFocus());
        core::MsgBoite(QStringLiteral("!#Vous devez sélectionner une période@ dans l'exercice en cours ( ") + dateTexte(d.DateDebutExercices)
                + QStringLiteral(" - ") + dateTexte(d.DateFinExercices) + QStringLiteral(")."),
            Caption());
        core::DonneFocus(Saisie(Index));
        return;
    }
}

void FrmEditTva::ValideFenetre()
{
    // Refused criteria stop here, before the user journal is written, so the journal holds only
    // editions that passed the checks.
    if (!ControleCriteres()) return;
    session::JournalUtilisateur(Caption(), QStringLiteral("Edition"));
    LanceEdition(SortieChoisie());
}

void FrmEditTva::DechargeFenetre()
{
    // A fresh object drops the type, months and filter of this run; Form_Load() sets the type
    // again.
    m_edition = EditionTva {};
}

void enregistreFenetreEditionTva()
{
    session::EnregistreOuvreur(
        QStringLiteral("FrmEditTva"), [](const QVariantList&) { statements::OuvreCriteres<FrmEditTva>(0); });
}

} // namespace vat
