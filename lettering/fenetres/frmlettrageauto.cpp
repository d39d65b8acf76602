/*
 * Letters entries automatically, with one dialog that serves five methods. The caller gives the
 * origin, the method and perhaps the accounts before loading; Form_Load then fills the fields from
 * the company preferences and lays out just the panels the method needs. InitPreferences also sets
 * m_debut and m_fin, the bounds used by the date checks and the request. Valider runs Controle,
 * then Lance, which passes the accounts and the result of Criteres to LanceLettrage and follows
 * its progress in a status window. A second class receives the buttons of the account list and
 * opens this dialog or the manual one.
 */
#include "lettering/fenetres/frmlettrageauto.h"

#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "dialogs/fenetres/frmprogression.h"
#include "editions/fenetres/criteresfenetre.h"
#include "lettering/fenetres/frmlettragemanuel.h"
#include "lettering/manuel.h"
#include "lists/fenetres/ouverture.h"
#include "lists/liste.h"
#include "lists/proprietaires.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"

namespace lettering {

namespace {

    // The same name serves the form, the opener of the menu and the owner of the account list, so
    // changing it touches all three.
    const QString kNomLettrageAuto = QStringLiteral("frmLettrageAuto");
    constexpr int kLigne = 360;
    constexpr int kGaucheChamp = 3400;

    // Gives a date as its serial number, so that two Variants can be compared as plain numbers. It
    // makes no test for an empty date itself.
    double numeroDeSerie(const vb::Variant& d)
    {
        return vb::CDate(d).serie;
    }
    // Looks the value up in its own column: an empty answer means that no row has it. Only the
    // value is quoted; the table and column names go into the SQL as they are, so callers must
    // pass fixed names.
    bool existe(const QString& table, const QString& champ, const QString& valeur)
    {
        return !core::EstVide(core::ValeurRequete(QStringLiteral("SELECT ") + champ + QStringLiteral(" FROM ") + table
            + QStringLiteral(" WHERE ") + champ + QStringLiteral(" = ") + jetsql::sqlTexte(valeur)));
    }

    // One lettering method: the letter that selects it, the words that end the window title, and
    // the number of its help page.
    struct Methode
    {
        const char* code;
        const char* mots;
        int aide;
    };
    // The first entry is also the fallback: Form_Load takes it when the method letter is unknown
    // or empty, so the order matters.
    const Methode kMethodes[] = { { "V", "sur montant identique", 45 }, { "R", "sur référence identique", 44 },
        { "S", "sur solde nul", 46 }, { "C", "par recherche de combinaisons lettrables", 47 },
        { "Q", "par succession de méthodes", 48 } };

    // One row of the dialog: the index is shared by the label in Texte and the field in Saisie. An
    // empty format or parameter, or type 0, leaves the control's own setting.
    struct DefChamp
    {
        int index;
        const char* libelle;
        int type; // 0 text, 1 number, 2 date, 3 choice, 4 account
        const char* format;
        const char* param;
        int largeur;
    };
    // In the choice fields, the character after "&" is the value that the code reads and sets: "C"
    // for Client, "F" or "R" for the invoice or payment side, "1" or "2" for the year. Changing a
    // wording must keep these characters.
    const DefChamp kChamps[] = {
        { frmLettrageAuto::ChampType, "Type de comptes :", 3, "&Client;&Fournisseur;C&harge;&Produit;&Tous;", "", 1800 },
        { frmLettrageAuto::ChampDateLettrage, "Date de Lettrage:", 2, "JMA", "D JMA RCH", 2200 },
        { frmLettrageAuto::ChampExercice, "Exercice de lettrage :", 3, "&1. Exercice N;&2. Exercice N+1;&3. Exercice N et N+1", "", 2600 },
        { frmLettrageAuto::ChampDerniereEcriture, "Date de dernière écriture :", 2, "JMA", "D JMA RCH", 1200 },
        { frmLettrageAuto::ChampDuree, "Durée du lettrage en mois:", 1, "", "N2 Plg=0->24", 600 },
        { frmLettrageAuto::ChampProfondeur, "Profondeur:", 1, "", "N3 Plg=1->100", 600 },
        { frmLettrageAuto::ChampApproche, "Lettrage approché à :", 1, "15.2;B", "N15.2", 1500 },
        { frmLettrageAuto::ChampJournal, "Journal d'OD:", 0, "", "A5@CODE Car=M RCH", 900 },
        { frmLettrageAuto::ChampLibelle, "Libellé écriture :", 0, "30", "", 3000 },
        { frmLettrageAuto::ChampDateEcriture, "Date écriture :", 2, "JMA", "D JMA RCH", 1200 },
        { frmLettrageAuto::ChampCompteDebit, "Compte débit :", 4, "6;R", "RCH", 1500 },
        { frmLettrageAuto::ChampCompteCredit, "Compte crédit :", 4, "7;R", "RCH", 1500 },
        { frmLettrageAuto::ChampCote, "", 3, "Une &facture;Un &règlement", "", 2000 },
    };
    // The four sequence fields share this list. "A", for Aucun, is the value Form_Load puts in
    // each of them.
    const char* const kSequence = "&Référence identique;&Montant identique;&Solde nul;&Combinaisons;&Aucun";
    constexpr int TexteMaximum = 13; // the label above the combination boxes

    // The owner of the list of lettrable accounts.
    class ProprietaireLettrage : public lists::ProprietaireListe
    {
    public:
        // Turns a button of the account list into a lettering window. Buttons 1 to 5 map to M, R,
        // V, S and C, so button 3 opens this dialog on identical amounts; the test on the first
        // line also keeps the array index in range. M goes to the manual window with the first
        // account only.
        void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override
        {
            if (typeListe.toUpper() != QLatin1String("LETTRAGE") || indexBouton <= 0 || indexBouton > 5) return;
            static const char* const methodes[] = { "", "M", "R", "V", "S", "C" };
            const QString methode = QString::fromLatin1(methodes[indexBouton]);
            QStringList comptes;
            // With no row marked, the current row stands for the selection.
            if (liste.NbrSelect() == 0) {
                const vb::Variant id = liste.GetID();
                if (!core::EstVide(id)) comptes << vb::CStr(id).trimmed();
            } else {
                for (vb::Variant id = liste.MoveFirst(); !liste.EOF_() && !id.isNull(); id = liste.MoveNext())
                    comptes << vb::CStr(id).trimmed();
                // The walk has left the list at its end, so it is put back on the first row; the
                // manual window receives this same list.
                if (!comptes.isEmpty()) liste.MoveFirst();
            }
            if (methode == u"M") {
                frmLettrageManuel::OuvreDepuisListe(comptes.value(0), &liste);
                return;
            }
            frmLettrageAuto& f = forms::Nouvelle<frmLettrageAuto>();
            // Origin, method and accounts must be set before Load, because Form_Load builds the
            // title and the layout from them.
            f.TypeProv(1);
            f.TypeOpe(methode);
            f.Comptes(comptes);
            forms::Load(f);
            if (f.Loaded()) core::OuvreFenetre(forms::Screen::ActiveForm(), f);
        }
    };

} // namespace

frmLettrageAuto::frmLettrageAuto()
    : DialogueDiffere(kNomLettrageAuto)
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    // Remembers the field that had the focus. Both account fields open the same list, and
    // FromQorListe has no other way to know which one asked.
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { m_dernierChamp = Index; });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) { Saisie_Change(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index == ChampDateLettrage || Index == ChampDerniereEcriture || Index == ChampDateEcriture)
            session::PopupCalendrier(Name(), Saisie(Index).Name(), Index);
        else if (Index == ChampJournal)
            lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), true, QStringLiteral("Journaux.type Like 'D'"));
        else if (Index == ChampCompteDebit || Index == ChampCompteCredit)
            lists::ChoixDansVue(*this, QStringLiteral("LPC"), true);
        else core::ecran().Bip();
    });
    Coche.lie(&forms::CheckBox::Click, [this](int Index) { Coche_Click(Index); });
}

// Defined here, where the type held by m_criteres is complete, as a unique_ptr needs in order to
// destroy it.
frmLettrageAuto::~frmLettrageAuto() = default;

void frmLettrageAuto::Construit()
{
    KeyPreview(true);
    BorderStyle(forms::vbFixedDialog);
    // Each title takes the next free index, from 0 to 3, so the order of this list must agree with
    // the Cadre constants used in disposePanneaux. The last frame has no title.
    for (const char* titre : { "Critères principaux", "Ordre des séquences de lettrage", "Lettrage combinatoire", "" }) {
        qorctl::StdLabel& t = Cadre.cree(Cadre.Count());
        t.Caption(QString::fromUtf8(titre));
        t.FontBold(true);
    }
    for (const DefChamp& c : kChamps) {
        Texte.cree(c.index).Caption(QString::fromUtf8(c.libelle));
        qorctl::StdSais& s = Saisie.cree(c.index);
        if (c.type) s.TypeChamp(c.type);
        if (*c.format) s.Format(QString::fromUtf8(c.format));
        if (*c.param) s.Param(QString::fromLatin1(c.param));
        // Only the horizontal place and the width are final; every row starts at height 0 and gets
        // its real one from disposePanneaux.
        s.Move(kGaucheChamp, 0, c.largeur, 330);
    }
    // The four fields take consecutive indexes from ChampSequence, which sequence() reads back in
    // the same order.
    for (int i = 0; i < 4; ++i) {
        Texte.cree(ChampSequence + i).Caption(QString::number(i + 1) + QStringLiteral(" :"));
        qorctl::StdSais& s = Saisie.cree(ChampSequence + i);
        s.TypeChamp(3);
        s.Format(QString::fromUtf8(kSequence));
        s.Move(kGaucheChamp, 0, 2600, 330);
    }
    Texte.cree(TexteMaximum).Caption(QStringLiteral("Veuillez sélectionner le type de lettrage avec un maximum possible de :"));
    // The boxes are created without a caption, since their wording depends on ChampCote and comes
    // from Saisie_Change.
    for (int i : { 0, 1, 2 })
        Coche.cree(i);
    Coche.cree(CocheConfirmation).Caption(QStringLiteral("Confirmation de lettrage:"));
    const struct
    {
        int index;
        const char* legende;
        const char* aide;
    } boutons[] = { { 1, "&Valider;F2", "" }, { 2, "&Sauvegarder;F7", "Sauvegarde des critères de lettrage" },
        { 3, "&Restaurer;F8", "Restauration des critères de lettrage" }, { 8, "&Préférences", "Préférences" },
        { 4, "&Aide;F1", "Aide" }, { 0, "&Quitter;Ech", "" } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bt = Bouton.cree(b.index);
        bt.Caption(QString::fromUtf8(b.legende));
        bt.ToolTipText(QString::fromUtf8(b.aide));
    }
}

void frmLettrageAuto::Form_Load()
{
    try {
        // The method letter is replaced by the one found in the table, so the rest of the class
        // can compare m_methode without meeting an unknown value.
        const Methode* m = nullptr;
        for (const Methode& x : kMethodes)
            if (m_methode == QLatin1String(x.code)) m = &x;
        if (!m) m = &kMethodes[0];
        m_methode = QString::fromLatin1(m->code);
        Caption((m_provenance == 2 ? QStringLiteral("Lettrage automatique ") : QStringLiteral("Lettrage manuel "))
            + QString::fromUtf8(m->mots));
        HelpContextID(m->aide);
        Saisie(ChampType).Valeur(vb::Variant(QStringLiteral("C")));
        for (int i = 0; i < 4; ++i)
            Saisie(ChampSequence + i).Valeur(vb::Variant(QStringLiteral("A")));
        Saisie(ChampCote).Valeur(vb::Variant(QStringLiteral("F")));
        Coche(0).Valeur(1);
        // Called directly to give the three combination boxes their first captions.
        Saisie_Change(ChampCote);
        Saisie(ChampDateEcriture).Text(core::JjMmAa(vb::Variant(vb::Date())));
        // The preferences come before the layout, because disposePanneaux keeps a field disabled
        // when it finds it so.
        InitPreferences();
        disposePanneaux();
        core::RestaurePositionFiche(*this);
        // m_param keeps a plain pointer to this object, so m_criteres must live as long as the
        // parameters are in use.
        m_criteres = std::make_unique<editions::FenetreCriteresForm>(*this);
        m_param.FormParent = m_criteres.get();
        m_param.Titre = Caption();
        m_param.ClassementInvisible = true;
        editions::InitParamEdition(m_param);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

// Shows the panels of the method, then stacks what is visible. V has the main criteria alone; R
// and S add the approach fields; C adds the combination as well; Q has all of these and the
// sequence. Visibility must be settled first, because the stacking reads it.
void frmLettrageAuto::disposePanneaux()
{
    const bool sequence = m_methode == u"Q";
    const bool combinaison = m_methode == u"C" || sequence;
    const bool approche = m_methode != u"V";
    const auto montre = [&](int champ, bool visible) {
        Texte(champ).Visible(visible);
        Saisie(champ).Visible(visible);
        // A visible field keeps its present state instead of being enabled, so a lettering date
        // locked by the preferences stays locked.
        Saisie(champ).Enabled(visible && Saisie(champ).Enabled());
    };
    montre(ChampType, m_provenance == 2);
    montre(ChampDuree, m_methode != u"C");
    montre(ChampProfondeur, false);
    Saisie(ChampProfondeur).Enabled(false);
    for (int i = 0; i < 4; ++i)
        montre(ChampSequence + i, sequence);
    montre(ChampCote, combinaison);
    Texte(TexteMaximum).Visible(combinaison);
    for (int i : { 0, 1, 2 })
        Coche(i).Visible(combinaison);
    Cadre(CadreSequence).Visible(sequence);
    Cadre(CadreCombinaison).Visible(combinaison);
    // The loop runs over index numbers: the fields from ChampApproche to ChampCompteCredit must
    // stay one unbroken block. Whether they can be edited is left to activeApproche.
    for (int c = ChampApproche; c <= ChampCompteCredit; ++c) {
        Texte(c).Visible(approche);
        Saisie(c).Visible(approche);
    }
    Coche(CocheConfirmation).Visible(approche);
    Cadre(CadreApproche).Visible(false);

    // The panels stacked from the top, the buttons below them.
    int y = 120;
    // A hidden field is passed over without moving y, so it leaves no gap. For method V opened
    // from the menu, the first frame is at 120, its five rows run from 450 to 1890, y ends at 2250
    // and the buttons land at 2490.
    const auto ligne = [&](int champ) {
        if (!Saisie(champ).Visible()) return;
        Texte(champ).Move(360, y + 30, kGaucheChamp - 420, 300);
        Saisie(champ).Move(kGaucheChamp, y, Saisie(champ).Width(), 330);
        y += kLigne;
    };
    const auto cadre = [&](int c) {
        Cadre(c).Move(120, y, 7000, 300);
        y += 330;
    };
    cadre(CadreCriteres);
    for (int c : { ChampType, ChampDateLettrage, ChampExercice, ChampDerniereEcriture, ChampDuree })
        ligne(c);
    if (sequence) {
        y += 120;
        cadre(CadreSequence);
        for (int i = 0; i < 4; ++i)
            ligne(ChampSequence + i);
    }
    if (combinaison) {
        y += 120;
        cadre(CadreCombinaison);
        ligne(ChampCote);
        Texte(TexteMaximum).Move(360, y + 30, 7000, 300);
        y += kLigne;
        // The three boxes share one row, at 360, 2660 and 4960, so y moves only once after them.
        for (int i : { 0, 1, 2 })
            Coche(i).Move(360 + i * 2300, y, 2200, 300);
        y += kLigne;
    }
    if (approche) {
        y += 120;
        for (int c = ChampApproche; c <= ChampCompteCredit; ++c)
            ligne(c);
        Coche(CocheConfirmation).Move(360, y, 3500, 300);
        y += kLigne;
    }
    y += 240;
    int x = 120;
    // This is the order from left to right, not the order of the indexes. Six buttons bring x to
    // 8280, which makes the window 8520 wide.
    for (int i : { 1, 2, 3, 8, 4, 0 }) {
        Bouton(i).Move(x, y, 1300, 420);
        x += 1360;
    }
    Move(0, 0, std::max(x + 240, 7500), y + 420 + 720);
}

// Puts the company preferences into the fields and works out the bounds of the years. It runs at
// load and again when the preferences window calls back, and replaces what those fields held.
void frmLettrageAuto::InitPreferences()
{
    const core::DossierOuvert& d = core::dossier();
    const vb::Variant aujourdhui(vb::Date());
    // 1. The years: N when L16 is "N", else the year of today.
    const bool anneeN1
        = !core::EstVide(d.DateDebutN1) && numeroDeSerie(aujourdhui) >= numeroDeSerie(d.DateDebutN1);
    // "2" needs three things: a start date for N+1, today on or after it, and a preference other
    // than "N". The first day of N+1 already counts as N+1; without that start date the result is
    // "1".
    const QString exercice = company::GetPref(QStringLiteral("L16")).trimmed().toUpper() == QLatin1String("N") || !anneeN1
        ? QStringLiteral("1")
        : QStringLiteral("2");
    Saisie(ChampExercice).Valeur(vb::Variant(exercice));
    // 2. The last entry's date: today brought inside the chosen years.
    const QString choix = vb::CStr(Saisie(ChampExercice).Valeur());
    m_debut = choix == u"1" ? d.DateDebutN : choix == u"2" ? d.DateDebutN1 : d.DateDebutExercices;
    m_fin = choix == u"1" ? d.DateFinN : choix == u"2" ? d.DateFinN1 : d.DateFinExercices;
    vb::Variant derniere = aujourdhui;
    // An empty bound sets no limit. A day after the end becomes the end, a day before the start
    // becomes the start, and a day inside is kept.
    if (!core::EstVide(m_fin) && numeroDeSerie(derniere) > numeroDeSerie(m_fin)) derniere = m_fin;
    if (!core::EstVide(m_debut) && numeroDeSerie(derniere) < numeroDeSerie(m_debut)) derniere = m_debut;
    Saisie(ChampDerniereEcriture).Text(core::JjMmAa(derniere));
    // 3. The OD journal.
    Saisie(ChampJournal).Text(JournalODDossier());
    // 4. The preferences of the fields.
    Saisie(ChampDuree).Text(company::GetPref(QStringLiteral("L13")).trimmed());
    Saisie(ChampProfondeur).Text(company::GetPref(QStringLiteral("L14")).trimmed());
    Saisie(ChampApproche).ValeurNum(core::ValNum(company::GetPref(QStringLiteral("L17"))));
    Saisie(ChampLibelle).Text(company::GetPref(QStringLiteral("L10")).trimmed());
    Saisie(ChampCompteDebit).Text(company::GetPref(QStringLiteral("L11")).trimmed());
    Saisie(ChampCompteCredit).Text(company::GetPref(QStringLiteral("L12")).trimmed());
    Coche(CocheConfirmation).Valeur(company::GetPref(QStringLiteral("L15")).trimmed().toUpper() == QLatin1String("O") ? 1 : 0);
    // 5. The compensating entry only with an approach amount.
    activeApproche();
    // 6. The latest-date rule.
    m_dateDerniere = company::GetPref(QStringLiteral("L19")).trimmed().toUpper() == QLatin1String("O");
    if (m_dateDerniere) {
        // The field is about to hold a phrase instead of a date, so its date type and its calendar
        // parameter are removed before the text goes in. Criteres then leaves the lettering date
        // empty.
        Saisie(ChampDateLettrage).TypeChamp(0);
        Saisie(ChampDateLettrage).Param(QString());
        Saisie(ChampDateLettrage).Text(QStringLiteral("Dernier règlement saisi"));
        Saisie(ChampDateLettrage).FontItalic(true);
        Saisie(ChampDateLettrage).Enabled(false);
    } else {
        Saisie(ChampDateLettrage).Text(core::JjMmAa(aujourdhui));
        Saisie(ChampDateLettrage).Enabled(true);
    }
}

// The journal, the wording, the date and the two accounts describe the compensating entry, so they
// open only when the approach amount is not zero. The loop starts after ChampApproche, which must
// stay editable for the amount to be changed.
void frmLettrageAuto::activeApproche()
{
    const bool approche = Saisie(ChampApproche).ValeurNum() != 0;
    for (int c = ChampJournal; c <= ChampCompteCredit; ++c)
        Saisie(c).Enabled(approche);
    Coche(CocheConfirmation).Enabled(approche);
}

void frmLettrageAuto::Saisie_Change(int Index)
{
    if (Index == ChampApproche) {
        activeApproche();
    } else if (Index == ChampCote) {
        // Anything other than "R" counts as an invoice, the same reading as in Criteres. The boxes
        // name the opposite side: "R", one payment, gives "Deux factures", and "F" gives "Deux
        // règlements".
        const bool facture = vb::CStr(Saisie(ChampCote).Valeur()) != u"R";
        const QString quoi = facture ? QStringLiteral(" règlements") : QStringLiteral(" factures");
        const char* const nombres[] = { "Deux", "Trois", "Quatre" };
        for (int i : { 0, 1, 2 })
            Coche(i).Caption(QString::fromLatin1(nombres[i]) + quoi);
    }
}

void frmLettrageAuto::Coche_Click(int Index)
{
    // Setting a box below can raise Click again; the flag makes such nested calls return at once.
    // Boxes above 2 do not belong to this group.
    if (m_cocheEnCours || Index > 2) return;
    m_cocheEnCours = true;
    // The boxes hold a maximum: "Deux" alone, "Trois" clears "Quatre", "Quatre" ticks "Trois".
    if (Index == 0) {
        // "Deux" is the smallest maximum, so clicking it ticks it again even when the click had
        // cleared it.
        Coche(0).Valeur(1);
        Coche(1).Valeur(0);
        Coche(2).Valeur(0);
    } else if (Index == 1 && Coche(1).Valeur()) {
        Coche(2).Valeur(0);
    } else if (Index == 2 && Coche(2).Valeur()) {
        Coche(1).Valeur(1);
    }
    m_cocheEnCours = false;
}

// Tells whether the journal can take the compensating entry, and shows the reason itself when it
// cannot. A code with no closing date passes, even an unknown one, as its existence is checked in
// Controle.
bool frmLettrageAuto::controleJournal()
{
    const QString journal = Saisie(ChampJournal).Text().trimmed().toUpper();
    if (journal.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Le journal est obligatoire."), TitreLettrage);
        return false;
    }
    // The journal is refused when its closing date reaches the end of the open years, that last
    // day included. One closed only in part is accepted here, and the entry date is then checked
    // against the closing date.
    const vb::Variant clot = core::ValeurRequete(
        QStringLiteral("SELECT DernMoisClot FROM Journaux WHERE Code = ") + jetsql::sqlTexte(journal));
    if (!core::EstVide(clot) && !core::EstVide(core::dossier().DateFinExercices)
        && numeroDeSerie(clot) >= numeroDeSerie(core::dossier().DateFinExercices)) {
        core::MsgBoite(
            QStringLiteral("!#Le journal est clôturé sur toute la période.@Sélectionnez un autre journal."),
            TitreLettrage);
        return false;
    }
    return true;
}

void frmLettrageAuto::Saisie_Sortie(int Index)
{
    try {
        // No check on the way to Quitter, so a wrong value does not hold the user in the window.
        if (forms::Screen::ActiveControl() == &Bouton(0)) return;
        if (saisieRefusee(Saisie(Index))) return;
        if (Index == ChampExercice) {
            // The chosen years bound the last entry's date again.
            const QString derniere = Saisie(ChampDerniereEcriture).Text();
            InitPreferences();
            Saisie(ChampDerniereEcriture).Text(derniere);
            if (core::EstVide(core::DateDuTexte(derniere))
                || numeroDeSerie(core::DateDuTexte(derniere)) > numeroDeSerie(m_fin)
                || numeroDeSerie(core::DateDuTexte(derniere)) < numeroDeSerie(m_debut))
                Saisie(ChampDerniereEcriture).Text(core::JjMmAa(m_fin));
        } else if ((Index == ChampDateLettrage && !m_dateDerniere) || Index == ChampDerniereEcriture) {
            // An empty date is left as it is, since Criteres supplies the end of the years for the
            // last entry's date. Otherwise both bounds are allowed values, and a date outside them
            // is replaced by what the field held on entry.
            const vb::Variant v = core::DateDuTexte(Saisie(Index).Text());
            if (core::EstVide(v)) return;
            if (!core::EstVide(m_debut) && numeroDeSerie(v) < numeroDeSerie(m_debut)) {
                core::MsgBoite(
                    QStringLiteral("!#Vous ne pouvez pas saisir une date inférieur à la période d'exercice."),
                    TitreLettrage);
                Saisie(Index).Text(Saisie(Index).ValeurGotFocus());
            } else if (!core::EstVide(m_fin) && numeroDeSerie(v) > numeroDeSerie(m_fin)) {
                core::MsgBoite(
                    QStringLiteral("!#Vous ne pouvez pas saisir une Date supérieur à la période d'exercice."),
                    TitreLettrage);
                Saisie(Index).Text(Saisie(Index).ValeurGotFocus());
            }
        } else if (Index == ChampJournal) {
            // controleJournal has already shown its message, so only the earlier value has to be
            // put back.
            if (!controleJournal()) Saisie(Index).Text(Saisie(Index).ValeurGotFocus());
        } else if (Index == ChampDateEcriture) {
            const core::DossierOuvert& d = core::dossier();
            const vb::Variant v = core::DateDuTexte(Saisie(Index).Text());
            if (core::EstVide(v) || core::EstVide(d.DateDebutExercices)) return;
            // The limits here are those of all the open years, not m_debut and m_fin, which follow
            // the chosen year.
            if (numeroDeSerie(v) < numeroDeSerie(d.DateDebutExercices)
                || numeroDeSerie(v) > numeroDeSerie(d.DateFinExercices)) {
                core::MsgBoite(
                    QStringLiteral("!#Vous devez saisir une date appartenant à l'exercice en cours :@du ")
                        + core::JjMmAa(d.DateDebutExercices) + QStringLiteral(" au ")
                        + core::JjMmAa(d.DateFinExercices) + u'.',
                    TitreLettrage);
                Saisie(Index).Text(Saisie(Index).ValeurGotFocus());
                return;
            }
            const vb::Variant clot = core::ValeurRequete(QStringLiteral("SELECT DernMoisClot FROM Journaux WHERE Code = ")
                + jetsql::sqlTexte(Saisie(ChampJournal).Text().trimmed().toUpper()));
            // The closing day itself is refused, so the first date offered is the day after: a
            // journal closed through the 31st accepts entries from the 1st of the next month.
            if (!core::EstVide(clot) && numeroDeSerie(v) <= numeroDeSerie(clot)) {
                const vb::Variant premier(vb::DateAdd(QStringLiteral("d"), 1, clot));
                core::MsgBoite(QStringLiteral("!#Le journal est en parti clotûré.@Vous devez saisir une date "
                                              "supérieure ou égale au ")
                        + core::JjMmAa(premier) + u'.',
                    TitreLettrage);
                Saisie(Index).Text(Saisie(Index).ValeurGotFocus());
            }
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

// Gives the four letters in the order of the fields, "A" included where no method is chosen;
// RefusSequence and LanceLettrage receive the list in this form.
QStringList frmLettrageAuto::sequence() const
{
    QStringList s;
    for (int i = 0; i < 4; ++i)
        s << vb::CStr(Saisie(ChampSequence + i).Valeur()).trimmed().toUpper();
    return s;
}

// Returns the text of the first refusal, or an empty string when the run may start. The title is
// changed before each group of checks, so the caller always gets the one that goes with the
// refusal.
QString frmLettrageAuto::Controle(QString& titre)
{
    titre = QStringLiteral("Validation");
    if (m_methode == u"Q") {
        const QString refus = RefusSequence(sequence());
        if (!refus.isEmpty()) return refus;
    }
    // The compensating entries' accounts and journal matter only with an approach amount.
    if (m_methode == u"V" || Saisie(ChampApproche).ValeurNum() == 0) return {};
    titre = QStringLiteral("Compte comptable");
    for (int c : { ChampCompteDebit, ChampCompteCredit }) {
        const QString compte = Saisie(c).Text().trimmed();
        if (!existe(QStringLiteral("PlanCp"), QStringLiteral("Compte"), compte))
            return QStringLiteral("!#Le compte '") + compte + QStringLiteral("' n'existe pas.@Vous devez le créer avant le traitement.");
    }
    // The account for conversion differences comes from the preferences, with a fixed account when
    // none is set; either way it must exist in the chart of accounts.
    QString euroa = company::GetPref(QStringLiteral("EUROA")).trimmed();
    if (euroa.isEmpty()) euroa = QStringLiteral("471EURO00");
    if (!existe(QStringLiteral("PlanCp"), QStringLiteral("Compte"), euroa))
        return QStringLiteral("!#Le compte '") + euroa
            + QStringLiteral("' paramétré pour@les écarts de conversion n'existe pas.@Vous devez le créer avant le traitement.");
    titre = QStringLiteral("Journal OD");
    const QString journal = Saisie(ChampJournal).Text().trimmed().toUpper();
    if (!existe(QStringLiteral("Journaux"), QStringLiteral("Code"), journal))
        return QStringLiteral("!#Le journal '") + journal + QStringLiteral("' n'existe pas.@Vous devez le créer avant le traitement.");
    return {};
}

// Gathers the fields into the request for LanceLettrage. Settings that the method does not show
// are neutralised here, since InitPreferences fills their fields whatever the method.
CriteresAuto frmLettrageAuto::Criteres()
{
    CriteresAuto c;
    c.debut = m_debut;
    c.fin = core::DateDuTexte(Saisie(ChampDerniereEcriture).Text());
    if (core::EstVide(c.fin)) c.fin = m_fin;
    if (!m_dateDerniere) c.dateLettrage = core::DateDuTexte(Saisie(ChampDateLettrage).Text());
    // C hides the duration and V hides the approach amount; a value left there by the preferences
    // would otherwise act on the run without being seen.
    c.duree = m_methode == u"C" ? 0 : static_cast<int>(Saisie(ChampDuree).ValeurNum());
    c.approche = m_methode == u"V" ? vb::Currency() : vb::Currency::fromDouble(Saisie(ChampApproche).ValeurNum());
    c.journal = Saisie(ChampJournal).Text().trimmed().toUpper();
    c.libelle = Saisie(ChampLibelle).Text().trimmed();
    c.dateEcriture = core::DateDuTexte(Saisie(ChampDateEcriture).Text());
    // The debit account is used as the charge account and the credit account as the income
    // account.
    c.compteCharge = Saisie(ChampCompteDebit).Text().trimmed();
    c.compteProduit = Saisie(ChampCompteCredit).Text().trimmed();
    c.confirmation = Coche(CocheConfirmation).Valeur() != 0;
    c.cote = vb::CStr(Saisie(ChampCote).Valeur()) == u"R" ? u'R' : u'F';
    // The largest ticked box decides: "Quatre" gives 4 even with "Trois" ticked, "Trois" alone
    // gives 3, and otherwise the maximum is 2.
    c.maxi = Coche(2).Valeur() ? 4 : Coche(1).Valeur() ? 3 : 2;
    return c;
}

// Runs the lettering and returns the number that LanceLettrage reports. The accounts are those
// picked in the list when the origin is 1, and otherwise all that ComptesDuType gives for the
// chosen type.
int frmLettrageAuto::Lance()
{
    session::JournalUtilisateur(QStringLiteral("Quotidien"), TitreLettrage);
    const QStringList comptes = m_provenance == 1 ? m_comptes : ComptesDuType(vb::CStr(Saisie(ChampType).Valeur()));
    // The status window: the account, its reference, the letterings made; "Annuler" stops the
    // run before the next account.
    dialogs::frmTraitement& t = forms::Instance<dialogs::frmTraitement>();
    if (!t.Loaded()) forms::Load(t);
    t.Caption(TitreLettrage);
    // indice selects the line that the next two calls write to, so it has to come first.
    const auto ligne = [&t](int indice, const QString& texte, const QString& valeur) {
        t.indice(indice);
        t.ZoneTexte(texte);
        t.ZoneAffiche(valeur);
    };
    ligne(0, QStringLiteral("Compte en Cours :"), QString());
    ligne(1, QStringLiteral("Ref en cours :"), QString());
    ligne(2, QStringLiteral("Lettrage :"), QStringLiteral("0"));
    core::OuvreFenetre(this, t);
    forms::Screen::MousePointer(forms::vbHourglass);
    const int n = LanceLettrage(
        comptes, m_methode, sequence(), Criteres(),
        [&](int, const QString& compte, int faits) {
            ligne(0, QStringLiteral("Compte en Cours :"), compte);
            ligne(1, QStringLiteral("Ref en cours :"), QString());
            ligne(2, QStringLiteral("Lettrage :"), QString::number(faits));
            // Lets the click on "Annuler" be handled while the run holds the thread. It comes
            // before the test below, so a cancel made now stops the run at this account.
            forms::DoEvents();
            return t.Loaded() && !t.Quitter();
        },
        [&](const QString& reference) {
            // The user may have closed the status window in the meantime. This callback returns
            // nothing, so the stop itself waits for the next account.
            if (!t.Loaded()) return;
            ligne(1, QStringLiteral("Ref en cours :"), reference);
            forms::DoEvents();
        });
    // The window may already be gone after a cancel, so it is closed only if still loaded.
    if (t.Loaded()) {
        t.Deload();
        forms::Unload(t);
    }
    forms::Screen::MousePointer(forms::vbDefault);
    return n;
}

void frmLettrageAuto::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            forms::Unload(*this);
            return;
        case 1: {
            QString titre;
            const QString refus = Controle(titre);
            if (!refus.isEmpty()) {
                core::MsgBoite(refus, titre);
                return;
            }
            // Once the checks have passed, the dialog closes after the end message whatever the
            // count, even 0, so another run starts from a new window.
            const int n = Lance();
            core::MsgBoite(MessageFinLettrage(n), TitreLettrage);
            forms::Unload(*this);
            return;
        }
        case 2:
            editions::SauveDonneesCritere(m_param);
            return;
        case 3:
            editions::ParametreMasque(m_param);
            return;
        case 8:
            // The callback applies the changed preferences to this window. It captures this, so it
            // must not be called once the window is destroyed.
            forms::Nouvelle<company::FrmPreference>().Affiche(this, QStringLiteral("LETTRAGE"), [this] { InitPreferences(); });
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        forms::Screen::MousePointer(forms::vbDefault);
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

// Receives the answers of the journal and account lists. Button 2 opens the record sheet and takes
// the code it returns; the normal choice takes the current row. A journal goes to its own field,
// an account to the field that last had the focus.
void frmLettrageAuto::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    const QString type = typeListe.toUpper();
    if (indexBouton == 2) {
        // The record sheet of the journal or of the account, its code into the field.
        liste.Ferme();
        const bool journal = type == QLatin1String("LJOURN");
        const int champ = journal ? ChampJournal : m_dernierChamp;
        const QString code = session::OuvreFicheListe(journal ? QStringLiteral("LJOURN") : QStringLiteral("LPC"), Saisie(champ).Text().trimmed());
        if (!code.isEmpty()) Saisie(champ).Text(code);
        return;
    }
    if (indexBouton != session::ActionChoixListe) return;
    // The identifier is read before the list is closed; an empty one leaves the field unchanged.
    const vb::Variant id = liste.GetID();
    liste.Ferme();
    if (core::EstVide(id)) return;
    Saisie(type == QLatin1String("LJOURN") ? ChampJournal : m_dernierChamp).Text(vb::CStr(id).trimmed());
}

// Gives F7 two meanings: on the journal and the two account fields it opens the record sheet, and
// true tells the caller that the key is used.
bool frmLettrageAuto::toucheFenetre(int& KeyCode, int)
{
    if (KeyCode != forms::vbKeyF7) return false;
    forms::Control* actif = forms::Screen::ActiveControl();
    if (actif == &Saisie(ChampJournal) || actif == &Saisie(ChampCompteDebit) || actif == &Saisie(ChampCompteCredit)) {
        const int champ = actif == &Saisie(ChampJournal) ? ChampJournal : actif == &Saisie(ChampCompteDebit) ? ChampCompteDebit : ChampCompteCredit;
        const QString code = session::OuvreFicheListe(
            champ == ChampJournal ? QStringLiteral("LJOURN") : QStringLiteral("LPC"), Saisie(champ).Text().trimmed());
        if (!code.isEmpty()) Saisie(champ).Text(code);
        return true;
    }
    // Elsewhere F7 saves the criteria.
    return false;
}

void frmLettrageAuto::Form_Unload(int&)
{
    editions::VideFiltre(m_param);
    core::MemorisePositionFiche(*this);
    // With the method cleared, loading this window again without a new TypeOpe would fall back to
    // the first method of the table.
    m_methode.clear();
    dialogs::Progression().FinProgress();
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFrmLettrageAuto()
{
    lists::EnregistreProprietaire(kNomLettrageAuto, [] { return std::make_shared<ProprietaireLettrage>(); });
    // From the menu: the origin (2) and the method.
    session::EnregistreOuvreur(kNomLettrageAuto, [](const QVariantList& valeurs) {
        frmLettrageAuto& f = forms::Nouvelle<frmLettrageAuto>();
        // Missing values have defaults: with an empty list the window opens as automatic
        // lettering, origin 2, on identical amounts.
        f.TypeProv(valeurs.value(0, 2).toInt());
        f.TypeOpe(valeurs.value(1, QStringLiteral("V")).toString());
        forms::Load(f);
        // Form_Load unloads the window when an error calls for it, so it is shown only if it is
        // still loaded.
        if (f.Loaded()) core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace lettering
