/*
 * Edits the stored definitions of data exports (table, kind, file, chosen fields, filter) and runs
 * them. The controls are the working copy: charge fills them from a stored definition,
 * definition() gathers them again, and both saving and running start from that. ListTarget holds
 * the chosen fields in export order, and each row's text carries its own length and format, edited
 * through two fields below the lists. Three members link the events: m_modifiee for unsaved
 * changes, m_tableChargee for the table the lists show, and m_zone for the row whose length or
 * format is being edited.
 */
#include "exports/fenetres/frmexport.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "exports/execution.h"
#include "lists/fenetres/frmfiltre.h"
#include "lists/fenetres/ouverture.h"
#include "platform/dao/constantes.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "session/commandes.h"
#include "session/listes.h"

namespace exports {

namespace {

    constexpr int kAide = 6179;
    const QString kTitreExport = QStringLiteral("Export de données");
    const QString kOuiNon = QStringLiteral("+&Oui;-&Non");
    // The same format as the file field receives in Construit. afficheSelonType puts it back when
    // the kind is no longer Access, so the two must stay alike.
    const QString kFormatFichier = QStringLiteral("A50 Fil=.\\:_@C@L");

    // The text between `ouvre` and `ferme` after position `depuis`, trimmed; "" when missing.
    QString entre(const QString& item, QChar ouvre, QChar ferme, qsizetype depuis = 0)
    {
        const qsizetype d = item.indexOf(ouvre, depuis);
        if (d < 0) return {};
        // Without a closing character the text runs to the end, as mid takes -1 for "all the
        // rest": "x(12" gives "12", like "x(12)".
        const qsizetype f = item.indexOf(ferme, d + 1);
        return item.mid(d + 1, f < 0 ? -1 : f - d - 1).trimmed();
    }

} // namespace

FrmExport::FrmExport()
    : Form(QStringLiteral("FrmExport"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) { Saisie_Change(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) {
        core::AfficheStatut(Index == ChampNom ? QStringLiteral("F4 : Liste des exports")
                : Index == ChampTable         ? QStringLiteral("F4 : Liste des tables à exporter")
                : Index == ChampType          ? QStringLiteral("Barre espace : selection du type d'export")
                                              : QString());
        // Remembers the row being edited on entry to the length or format field. Saisie_Sortie
        // writes to this row, even if the selection in ListTarget has moved meanwhile.
        if (Index == ChampLongueur || Index == ChampFormat) m_zone = ListTarget.ListIndex();
    });
    ListSource.GotFocus = [this] { listeFocus(ListSource); };
    ListTarget.GotFocus = [this] {
        listeFocus(ListTarget);
        afficheLongueur();
    };
    ListSource.LostFocus = [this] { ListSource.BackColor(core::FondListe()); };
    ListTarget.LostFocus = [this] {
        ListTarget.BackColor(core::FondListe());
        afficheLongueur();
    };
    ListTarget.Click = [this] { afficheLongueur(); };
    ListSource.DblClick = [this] { Bouton_Click(BoutonAjouter); };
    ListSource.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == forms::vbKeySpace) {
            KeyCode = 0;
            Bouton_Click(BoutonAjouter);
        } else if (KeyCode == forms::vbKeyDelete) {
            KeyCode = 0;
            Bouton_Click(BoutonRetirer);
        }
    };
    // Space and Delete do the same from either list: Space adds the field selected in ListSource,
    // Delete removes the row selected in ListTarget. The key is set to 0 so that the list does not
    // act on it as well.
    ListTarget.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == forms::vbKeySpace) {
            KeyCode = 0;
            Bouton_Click(BoutonAjouter);
        } else if (KeyCode == forms::vbKeyDelete) {
            KeyCode = 0;
            Bouton_Click(BoutonRetirer);
        }
        afficheLongueur();
    };
}

FrmExport::~FrmExport() = default;

void FrmExport::Construit()
{
    Caption(kTitreExport);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    // The bottom panel spans the client area and ends at its bottom.
    TailleClient(9000, 7440);
    // Fields of type 3 offer a choice, and the letter after the ampersand is the value the rest of
    // the code compares: A, D, F, P or E for the kind, O or N for the two yes/no fields. Changing
    // a marked letter would break type(), definition() and stored definitions. The header field
    // and the Access base share the height 1800, since afficheSelonType shows one or the other.
    const struct {
        int index;
        const char* libelle;
        const char* param;
        int type;
        const char* choix;
        int haut;
        int largeur;
    } champs[] = {
        { ChampNom, "Nom de l'export :", "A20 Car=M RCH ", 0, nullptr, 120, 2700 },
        { ChampTable, "Table à exporter:", "A30000 Car=M RCH ", 0, nullptr, 540, 2700 },
        { ChampType, "Type d'export:", nullptr, 3, "&ACCESS;ASCII &Délimité;ASCII &Fiscal;ASCII &Pur;&EXCEL", 960, 2700 },
        { ChampFichier, "Nom du Fichier à générer:", "A50 Fil=.\\:_@C@L", 0, nullptr, 1380, 5400 },
        { ChampEntete, "Enregistrement Entête:", nullptr, 3, "&Oui;&Non", 1800, 1200 },
        { ChampSeparateur, "Séparateurs:", "A5 ", 0, nullptr, 2220, 1200 },
        { ChampSuppression, "Suppression des espaces:", nullptr, 3, "&Oui;&Non", 2640, 1200 },
        { ChampBase, "Nom de la Base ACCESS:", "A30000", 0, nullptr, 1800, 5400 },
    };
    for (const auto& c : champs) {
        // A label has the index of its field, which lets afficheSelonType and afficheLongueur
        // treat them as a pair.
        qorctl::StdLabel& l = Texte.cree(c.index);
        l.Caption(QString::fromUtf8(c.libelle));
        l.Move(120, c.haut + 30, 2640, 300);
        qorctl::StdSais& s = Saisie.cree(c.index);
        s.TypeChamp(c.type);
        if (c.choix) s.Format(QString::fromUtf8(c.choix));
        if (c.param) s.Param(QString::fromUtf8(c.param));
        s.Move(2880, c.haut, c.largeur, 330);
    }
    TexteSource.Caption(QStringLiteral("Disponible"));
    TexteSource.Move(120, 3120, 3600, 255);
    TexteCible.Caption(QStringLiteral("Sélection"));
    TexteCible.Move(4920, 3120, 3600, 255);
    ListSource.Move(120, 3420, 3600, 2400);
    ListTarget.Move(4920, 3420, 3600, 2400);
    const struct {
        int index;
        const char* legende;
        const char* bulle;
        int gauche;
        int haut;
        int largeur;
    } boutons[] = {
        { BoutonAjouter, "&Ajouter;Espace", "Ajouter", 3840, 3420, 960 },
        { BoutonRetirer, "&Supprimer ; Suppr.", "Supprimer", 3840, 3900, 960 },
        { BoutonMonter, "Haut", "Déplacement Haut", 3840, 4380, 960 },
        { BoutonDescendre, "Bas", "Déplacement Bas", 3840, 4860, 960 },
        { BoutonFiltre, "&Filtre", "Filtre", 6000, 120, 1200 },
        { BoutonValider, "&Valider;F3", "", 120, 6600, 1500 },
        { BoutonSupprimer, "&Supprimer;F10", "", 1740, 6600, 1500 },
        { BoutonExporter, "E&xporter;", "", 3360, 6600, 1500 },
        { BoutonQuitter, "&Quitter;ESC", "", 7320, 6600, 1500 },
    };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.ToolTipText(QString::fromUtf8(b.bulle));
        bouton.Move(b.gauche, b.haut, b.largeur, 420);
    }
    // The length and the format describe the row selected in ListTarget, not the definition as a
    // whole, so they are created apart from the table above and filled by afficheLongueur.
    qorctl::StdLabel& longueur = Texte.cree(ChampLongueur);
    longueur.Caption(QStringLiteral("Longueur :"));
    longueur.Move(4920, 5940, 1080, 300);
    qorctl::StdSais& l = Saisie.cree(ChampLongueur);
    l.Param(QStringLiteral("A30000"));
    l.Move(6000, 5910, 720, 330);
    qorctl::StdLabel& format = Texte.cree(ChampFormat);
    format.Caption(QStringLiteral("Format :"));
    format.Move(120, 5940, 1080, 300);
    qorctl::StdSais& f = Saisie.cree(ChampFormat);
    f.Param(QStringLiteral("A30000"));
    f.Move(1200, 5910, 2520, 330);
    BottomPanel.Move(0, 7080, 9000, 360);
    Progress.Move(120, 7110, 3000, 300);
    Progress.Visible(false);
}

void FrmExport::Form_Load()
{
    try {
        HelpContextID(kAide);
        try {
            // Comes before the table "Export" is opened below, so that a company without it has it
            // by then.
            CreeTableExport(core::base().DbDossier);
        } catch (const vb::Erreur&) {
            // The window opens on whatever table is there.
        }
        ListSource.TabStops({ 55, 75 });
        m_definitions = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("Export"), dao::dbOpenTable, QStringLiteral("Nom"));
        // In DAO, false means optimistic locking: a record is locked while it is being updated,
        // not from the start of the edit. This recordset stays open until Form_Unload.
        m_definitions.setLockEdits(false);
        m_modifiee = false;
        core::CentreFenetre(*this);
        ListSource.BackColor(core::FondListe());
        ListTarget.BackColor(core::FondListe());
        chargeChamps();
        afficheSelonType();
        activeExporter();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

void FrmExport::Form_Activate()
{
    activeExporter();
    afficheSelonType();
}

// Gives the kind as a trimmed capital letter, so a stored "d" is treated like "D". The result is
// empty while no kind is chosen.
QString FrmExport::type() const
{
    return Saisie(ChampType).Text().trimmed().toUpper();
}

DefinitionExport FrmExport::definition()
{
    DefinitionExport d;
    d.nom = Saisie(ChampNom).Text().trimmed();
    d.table = Saisie(ChampTable).Text().trimmed();
    d.type = type();
    d.fichier = Saisie(ChampFichier).Text().trimmed();
    d.enEntete = Saisie(ChampEntete).Text().trimmed() == QStringLiteral("O");
    // Taken as typed, unlike the other texts: trimming would lose a separator made of a space or a
    // tab.
    d.separateur = Saisie(ChampSeparateur).Text();
    d.suppression = Saisie(ChampSuppression).Text().trimmed() == QStringLiteral("O");
    d.nomAccess = Saisie(ChampBase).Text().trimmed();
    // The order of the rows is the order of the zones in the definition, and each row is passed
    // whole, with its length and format.
    for (int i = 0; i < ListTarget.ListCount(); ++i)
        d.zones << ListTarget.List(i);
    d.filtre = m_filtre.tags();
    d.tris = m_filtre.valeurs();
    return d;
}

void FrmExport::listeFocus(forms::ListBox& liste)
{
    liste.BackColor(forms::couleurs::vbWhite);
    if (liste.ListIndex() < 0 && liste.ListCount() > 0) liste.ListIndex(0);
    // Fields are added after the row selected in ListTarget, so with no selection the last row is
    // taken and additions go to the end. With three rows, index 2 is selected and the next field
    // goes to position 3; without this it would go to position 0, before the others.
    if (&liste == &ListSource && ListTarget.ListIndex() < 0 && ListTarget.ListCount() > 0)
        ListTarget.ListIndex(ListTarget.ListCount() - 1);
}

// Starts the lists again for the table now entered and empties the selection too. A caller that
// has zones or a filter to restore must therefore do so afterwards, as charge does.
void FrmExport::chargeChamps()
{
    try {
        ListSource.Clear();
        ListTarget.Clear();
        const QString table = Saisie(ChampTable).Text().trimmed();
        // Noted before the table is read, so Saisie_Change recognises it even if reading fails.
        m_tableChargee = table;
        m_filtre.prepare(*this, Bouton(BoutonFiltre), table);
        afficheLongueur();
        if (table.isEmpty()) return;
        for (const QString& zone : ZonesDisponibles(core::base().DbDossier, table)) {
            ListSource.AddItem(zone);
            ListSource.ItemData(ListSource.NewIndex(), ListSource.NewIndex());
        }
    } catch (const vb::Erreur&) {
        // A table that cannot be opened leaves the available fields empty.
    }
}

void FrmExport::afficheLongueur()
{
    const int i = ListTarget.ListIndex();
    const QString item = i >= 0 ? ListTarget.List(i) : QString();
    const bool zone = !item.trimmed().isEmpty();
    const qsizetype tab = item.indexOf(u'\t');
    // The length is looked for after the tab, because a field name may contain brackets of its
    // own: "Total (F)", a tab, then "Num(12)" gives "12" and not "F".
    Saisie(ChampLongueur).Text(zone && tab >= 0 ? entre(item, u'(', u')', tab) : QString());
    Saisie(ChampFormat).Text(zone ? entre(item, u'[', u']') : QString());
    // Kind F takes no format, so that field is disabled for it, while the length can be edited for
    // any selected row.
    const bool format = zone && type() != QStringLiteral("F");
    for (const auto& [index, actif] : { std::pair { ChampLongueur, zone }, std::pair { ChampFormat, format } }) {
        Saisie(index).Enabled(actif);
        Saisie(index).TabStop(actif);
        Texte(index).Enabled(actif);
    }
}

void FrmExport::afficheSelonType()
{
    const QString t = type();
    const bool delimite = t == QStringLiteral("D");
    const bool access = t == QStringLiteral("A");
    // An empty or unknown kind leaves the window as it stands, as while a new sheet has no kind
    // yet.
    if (!delimite && !access && t != QStringLiteral("P") && t != QStringLiteral("E") && t != QStringLiteral("F")) return;
    // Relies on the header, separator and blanks fields having consecutive indices; these three
    // apply to the delimited kind alone.
    for (int i = ChampEntete; i <= ChampSuppression; ++i) {
        Saisie(i).Visible(delimite);
        Texte(i).Visible(delimite);
    }
    Saisie(ChampBase).Visible(access);
    Texte(ChampBase).Visible(access);
    // For Access the same field holds the name of the table to create, and the base has its own
    // field. Label and input format change together.
    Texte(ChampFichier).Caption(access ? QStringLiteral("Nom de la table:") : QStringLiteral("Nom du Fichier à générer:"));
    Saisie(ChampFichier).Param(access ? QStringLiteral("A50 Fil=@C@L") : kFormatFichier);
    afficheLongueur();
}

void FrmExport::activeExporter()
{
    Bouton(BoutonExporter).Enabled(ListTarget.ListCount() > 0);
}

// Empties the sheet for another definition. m_modifiee is not reset here; enregistre does it
// before calling.
void FrmExport::nouvelleFiche()
{
    Bouton(BoutonFiltre).Image(editions::ImageSansFiltre);
    for (int i = ChampNom; i <= ChampBase; ++i)
        Saisie(i).Text(QString());
    chargeChamps();
    afficheSelonType();
    if (Saisie(ChampNom).Enabled() && Saisie(ChampNom).Visible()) core::DonneFocus(Saisie(ChampNom));
}

// Stops at the first failure and puts the focus on the field concerned: the table first, then the
// file name, which is judged according to the kind and the company's folder.
bool FrmExport::verifieFiche()
{
    const QString table = Saisie(ChampTable).Text().trimmed();
    QString message;
    if (table.isEmpty())
        message = QStringLiteral("!#Vous devez saisir le nom de la table à exporter.");
    else if (!TableExportable(core::base().DbDossier, table))
        message = QStringLiteral("!#Le nom de la table n'est pas valide.");
    if (!message.isEmpty()) {
        core::MsgBoite(message, kTitreExport);
        core::DonneFocus(Saisie(ChampTable));
        return false;
    }
    const ChampExport champ = VerifieNomFichier(type(), Saisie(ChampFichier).Text(), core::dossier().RepDossier);
    if (champ != ChampExport::Aucun) {
        core::DonneFocus(Saisie(ChampFichier));
        return false;
    }
    return true;
}

// Writes the definition, then blanks the window. A false result means that the checks failed and
// the sheet is untouched, which lets charge give up loading.
bool FrmExport::enregistre()
{
    if (!verifieFiche()) return false;
    EcritDefinition(core::base().DbDossier, definition());
    m_modifiee = false;
    nouvelleFiche();
    return true;
}

void FrmExport::charge(const QString& nom)
{
    try {
        if (m_modifiee && !Saisie(ChampNom).Text().trimmed().isEmpty()) {
            if (core::MsgBoite(
                    QStringLiteral("?#La fiche a été modifiée, Voulez-vous la sauvegarder maintenant ?"),
                    kTitreExport, kOuiNon)
                == 1) {
                // If the sheet cannot be saved, loading stops here and what the user typed stays
                // on screen.
                if (!enregistre()) return;
            }
        }
        // Read after the possible save, so that reloading the definition just saved gives its new
        // content.
        const std::optional<DefinitionExport> d = LitDefinition(core::base().DbDossier, nom);
        if (!d) return;
        Saisie(ChampNom).Text(d->nom);
        Saisie(ChampTable).Text(d->table);
        Saisie(ChampType).Text(d->type);
        Saisie(ChampFichier).Text(d->fichier);
        Saisie(ChampEntete).Text(d->enEntete ? QStringLiteral("O") : QStringLiteral("N"));
        Saisie(ChampSeparateur).Text(d->separateur);
        Saisie(ChampSuppression).Text(d->suppression ? QStringLiteral("O") : QStringLiteral("N"));
        Saisie(ChampBase).Text(d->nomAccess);
        // Must come before the filter and the zones are restored: it prepares the filter for the
        // table and clears ListTarget. In the other order both would be lost.
        chargeChamps();
        m_filtre.restaure(d->filtre, d->tris);
        ListTarget.Clear();
        for (const QString& zone : d->zones)
            ListTarget.AddItem(zone);
        m_modifiee = false;
        afficheSelonType();
        activeExporter();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (DZ)"))) forms::Unload(*this);
    }
}

// Deletes without asking; the confirmation is in Bouton_Click. The fields and lists are then
// emptied, as for a new sheet.
void FrmExport::supprime()
{
    try {
        SupprimeDefinition(core::base().DbDossier, Saisie(ChampNom).Text());
        for (int i = ChampNom; i <= ChampBase; ++i)
            Saisie(i).Text(QString());
        chargeChamps();
        afficheSelonType();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (DZ)"))) forms::Unload(*this);
    }
}

void FrmExport::lance()
{
    ExecutionExport e;
    // The run uses what is on screen, so changes not yet saved take part in it.
    e.definition = definition();
    // Without an active filter the condition and the sort stay empty.
    if (m_filtre.actif()) {
        e.condition = m_filtre.param().FrmFiltre->sqlwhere();
        e.tri = m_filtre.param().FrmFiltre->SqlOrder();
    }
    e.dossierSociete = core::dossier().RepDossier;
    // One callback carries three signals: a maximum of 0 or less ends the display, a value of 0
    // starts it, and another value moves it on. So (0, 250) opens the bar, (50, 250) shows 20 %
    // and (0, 0) hides it.
    e.progression = [this](long valeur, long maximum) {
        if (maximum <= 0) {
            FinProgress();
        } else if (valeur == 0) {
            SetProgress(maximum, 0);
        } else {
            DoProgress(valeur);
        }
    };
    const ResultatExportDonnees r = LanceExport(core::base().DbDossier, e);
    // Repeated here in case the run returned without its closing signal; a second call changes
    // nothing.
    FinProgress();
    // The names completed by the run (".MDB", ".xlsx") are shown as used.
    if (Saisie(ChampFichier).Text().trimmed() != e.definition.fichier.trimmed()) Saisie(ChampFichier).Text(e.definition.fichier);
    if (Saisie(ChampBase).Text().trimmed() != e.definition.nomAccess.trimmed()) Saisie(ChampBase).Text(e.definition.nomAccess);
    // The result names the field that stopped the run, and the focus goes there so the user can
    // correct it. Aucun leaves the focus alone.
    switch (r.champ) {
    case ChampExport::Table:
        core::DonneFocus(Saisie(ChampTable));
        break;
    case ChampExport::Fichier:
        core::DonneFocus(Saisie(ChampFichier));
        break;
    case ChampExport::Base:
        core::DonneFocus(Saisie(ChampBase));
        break;
    case ChampExport::Zones:
        core::DonneFocus(ListSource);
        break;
    case ChampExport::Aucun:
        break;
    }
}

void FrmExport::SetProgress(long maximum, long valeur)
{
    // At least 1, so that the division in DoProgress is possible for an empty table. With
    // m_pourcent at -1 the first call differs from any real percentage, and "0 %" is displayed.
    m_maximum = std::max(1L, maximum);
    m_pourcent = -1;
    Progress.Visible(true);
    DoProgress(valeur);
}

void FrmExport::DoProgress(long valeur)
{
    if (m_maximum <= 0) return;
    // Rounded and kept between 0 and 100: 37 of 250 is 14.8 and shows 15, and 300 of 250 would
    // show 100.
    const int pourcent = int(std::clamp<long>(std::lround(double(valeur) * 100.0 / double(m_maximum)), 0, 100));
    // Redraws on a change of percentage only. With 10000 records counted one by one, that makes
    // about a hundred redraws.
    if (pourcent == m_pourcent) return;
    m_pourcent = pourcent;
    Progress.Caption(QString::number(pourcent) + QStringLiteral(" %"));
    // Lets the window repaint during the run, which otherwise keeps the thread busy.
    forms::DoEvents();
}

void FrmExport::FinProgress()
{
    Progress.Visible(false);
    // With the maximum at 0, DoProgress ignores a late call until SetProgress is called again.
    m_maximum = 0;
}

void FrmExport::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case BoutonQuitter:
            // The order of the tests matters: the question is put only for a changed sheet that
            // passes the checks.
            if (m_modifiee && verifieFiche()
                && core::MsgBoite(
                       QStringLiteral("!#La fiche a été modifiée , Voulez-vous la sauvegarder maintenant ?"),
                       kTitreExport, kOuiNon)
                    == 1)
                enregistre();
            forms::Unload(*this);
            // Returns at once, since the refreshes after the switch would work on an unloaded
            // window.
            return;
        case BoutonValider:
            if (!Saisie(ChampNom).Text().trimmed().isEmpty())
                enregistre();
            else if (!Saisie(ChampTable).Text().trimmed().isEmpty())
                core::MsgBoite(
                    QStringLiteral("!#Vous devez saisir le nom de @l'export avant de l'enregistrer."),
                    kTitreExport);
            break;
        case BoutonSupprimer: {
            const QString nom = Saisie(ChampNom).Text().trimmed();
            if (!nom.isEmpty()
                && core::MsgBoite(
                       QStringLiteral("?#Confirmez-vous la suppression de la fiche d'export ") + nom + u'?',
                       kTitreExport, QStringLiteral("+-&Oui;&Non"))
                    != 1)
                return;
            supprime();
            if (Saisie(ChampNom).Enabled()) core::DonneFocus(Saisie(ChampNom));
            break;
        }
        case BoutonExporter:
            // Moving the focus makes the user leave the field in hand, and Saisie_Sortie then
            // writes a length or format into its row before lance reads the rows.
            core::DonneFocus(Saisie(ChampNom));
            if (core::MsgBoite(QStringLiteral("?#Souhaitez-vous lancer la procédure d'exportation ?"),
                    kTitreExport, kOuiNon)
                != 1)
                return;
            lance();
            break;
        case BoutonFiltre:
            if (!Saisie(ChampNom).Text().trimmed().isEmpty() && !Saisie(ChampTable).Text().trimmed().isEmpty()) {
                if (TableExportable(core::base().DbDossier, Saisie(ChampTable).Text())) m_filtre.affiche();
            } else {
                core::DonneFocus(Saisie(ChampNom));
            }
            break;
        case BoutonAjouter: {
            const int i = ListSource.ListIndex();
            if (i < 0) break;
            // Given before the position is worked out, because listeFocus may select the last row
            // of ListTarget.
            core::DonneFocus(ListSource);
            // The new row goes just after the selected one and becomes the selection, so repeated
            // additions keep their order: after row 1 come positions 2, 3 and 4. The field also
            // stays in ListSource and can be added again.
            const int position = ListTarget.ListIndex() + 1;
            ListTarget.AddItem(ListSource.List(i), position);
            ListTarget.ListIndex(position);
            m_modifiee = true;
            break;
        }
        case BoutonRetirer: {
            m_modifiee = true;
            if (ListTarget.ListCount() == 0) break;
            const int i = ListTarget.ListIndex();
            // With nothing selected, the first press selects row 0 and removes nothing.
            if (i < 0) {
                ListTarget.ListIndex(0);
            } else {
                ListTarget.RemoveItem(i);
                // The selection stays at the same index, or falls back to the last row: removing
                // index 2 of three rows selects index 1.
                if (ListTarget.ListCount() > 0) ListTarget.ListIndex(std::min(i, ListTarget.ListCount() - 1));
            }
            core::DonneFocus(ListTarget);
            break;
        }
        case BoutonMonter:
        case BoutonDescendre: {
            m_modifiee = true;
            // The row is removed and inserted again at j, counted in the shortened list. Moving B
            // down in A, B, C gives i = 1 and j = 2: A, C remain, and inserting at 2 gives A, C,
            // B. At either end nothing moves.
            const int i = ListTarget.ListIndex();
            const int j = Index == BoutonMonter ? i - 1 : i + 1;
            if (i < 0 || j < 0 || j >= ListTarget.ListCount()) break;
            const QString item = ListTarget.List(i);
            ListTarget.RemoveItem(i);
            ListTarget.AddItem(item, j);
            ListTarget.ListIndex(j);
            break;
        }
        default:
            break;
        }
        afficheLongueur();
        activeExporter();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmExport::Saisie_Sortie(int Index)
{
    try {
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            // The row comes first, because selecting it refills the length and format fields; the
            // value from before the edit is put back after that.
            if ((Index == ChampLongueur || Index == ChampFormat) && m_zone >= 0 && m_zone < ListTarget.ListCount()) ListTarget.ListIndex(m_zone);
            champ.Text(champ.ValeurGotFocus());
            QString texte;
            core::MsgErreurSaisie(champ, texte);
            return;
        }
        activeExporter();
        const bool change = champ.Text() != champ.ValeurGotFocus();
        if (change) m_modifiee = true;
        if (Index == ChampNom && change && !champ.Text().trimmed().isEmpty()) {
            // Naming a sheet that had no name clears the flag, so charge loads an existing
            // definition of that name without offering to save first.
            if (champ.ValeurGotFocus().trimmed().isEmpty()) m_modifiee = false;
            if (LitDefinition(core::base().DbDossier, champ.Text())) charge(champ.Text());
        } else if (Index == ChampLongueur) {
            const bool zone = m_zone >= 0 && m_zone < ListTarget.ListCount();
            if (core::ValNum(vb::Variant(champ.Text())) == 0) {
                // The field's own input error, the focus and the typed text kept on it: selecting
                // the zone again shows its stored length, which the typed text replaces.
                const QString tape = champ.Text();
                if (zone) ListTarget.ListIndex(m_zone);
                champ.Text(tape);
                QString texte = QStringLiteral("!#Vous devez saisir une longueur non nulle.");
                core::MsgErreurSaisie(champ, texte);
                return;
            }
            if (change && zone) ListTarget.List(m_zone, ChangeLongueur(ListTarget.List(m_zone), int(core::ValNum(vb::Variant(champ.Text().trimmed())))));
        } else if (Index == ChampFormat && change && m_zone >= 0 && m_zone < ListTarget.ListCount()) {
            ListTarget.List(m_zone, ChangeFormat(ListTarget.List(m_zone), champ.Text()));
            // The format can change the length, so the length is read again from the rewritten
            // row.
            Saisie(ChampLongueur).Text(QString::number(LongueurZone(ListTarget.List(m_zone))));
            if (qorctl::KeyLostFocus() == forms::vbKeyReturn) core::DonneFocus(ListTarget);
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (ALF)"))) forms::Unload(*this);
    }
}

void FrmExport::Saisie_Change(int Index)
{
    try {
        if (Index == ChampType) {
            afficheSelonType();
        } else if (Index == ChampTable) {
            // The table the lists already show (a definition just loaded) keeps its zones.
            if (Saisie(ChampTable).Text().trimmed().compare(m_tableChargee, Qt::CaseInsensitive) == 0) return;
            chargeChamps();
            Bouton(BoutonFiltre).Image(editions::ImageSansFiltre);
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SCH)"))) forms::Unload(*this);
    }
}

void FrmExport::Saisie_Recherche(int Index)
{
    try {
        if (Index == ChampNom) {
            // Puts back the name from before the search, so that text typed to look something up
            // is not taken for a new name. The choice comes back through FromQorListe.
            Saisie(ChampNom).Text(Saisie(ChampNom).ValeurGotFocus());
            lists::ChoixDansVue(*this, QStringLiteral("EXPORT"));
        } else if (Index == ChampTable) {
            ChoisitTable(Saisie(ChampTable));
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SR)"))) forms::Unload(*this);
    }
}

void FrmExport::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    // Answers one action only, the choice of a row, and only from the list of exports. A row
    // without an identifier is ignored.
    if (indexBouton != session::ActionChoixListe) return;
    try {
        if (typeListe.compare(QStringLiteral("EXPORT"), Qt::CaseInsensitive) != 0) return;
        const vb::Variant id = liste.GetID();
        if (id.isNull() || id.isEmpty() || vb::CStr(id).trimmed().isEmpty()) return;
        charge(vb::CStr(id));
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FAL)"))) forms::Unload(*this);
    }
}

void FrmExport::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (KeyCode == forms::vbKeyF2 && Shift == 0) {
            KeyCode = 0;
            Bouton_Click(BoutonValider);
            return;
        }
        if (KeyCode == forms::vbKeyEscape) {
            KeyCode = 0;
            // Escape takes the same path as the button, so the offer to save is made here too.
            Bouton_Click(BoutonQuitter);
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmExport::Form_KeyPress(int& KeyAscii)
{
    // Escape was dealt with in Form_KeyDown; the character that follows is dropped so that no
    // control receives it.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmExport::Form_Unload(int&)
{
    // An error while closing is swallowed so that FermeFenetre below still runs. The recordset is
    // tested because Form_Load may have failed before opening it.
    try {
        FermeChoixTable();
        m_filtre.vide();
        if (!m_definitions.isNothing()) m_definitions.Close();
    } catch (const vb::Erreur&) {
    }
    core::FermeFenetre(*this);
}

void enregistreFrmExport()
{
    session::EnregistreOuvreur(QStringLiteral("FrmExport"), [](const QVariantList&) {
        FrmExport& f = forms::Nouvelle<FrmExport>();
        forms::Load(f);
        // Form_Load unloads the window on a serious error, and there is then nothing to show.
        if (f.Loaded()) core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace exports
