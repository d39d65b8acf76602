// The list window's own commands (its pop-up menu's): export, printing, colours, font.

#include "lists/export.h"
#include "lists/fenetres/dialoguesliste.h"
#include "lists/fenetres/frmcouleurs.h"
#include "lists/fenetres/frmlistevues.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/impression.h"

#include "core/fenetres/chainefenetre.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "dialogs/saisie.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorcmn/qorpopupmenu.h"
#include "print/affichage.h"

#include "platform/vb/erreur.h"
#include <QEvent>
#include <QWheelEvent>
#include <QWidget>

namespace lists {

namespace {

    // The mouse wheel over the rows: one row per turn, whatever the number of notches.
    class Molette : public QObject
    {
    public:
        explicit Molette(Liste& liste)
            : m_liste(liste)
        {
        }
        // Returning true swallows every wheel event, even one too small to move a row, so the
        // picture's own wheel handling never runs. Other events go on to the base class.
        bool eventFilter(QObject* objet, QEvent* e) override
        {
            if (e->type() != QEvent::Wheel) return QObject::eventFilter(objet, e);
            const int distance = static_cast<QWheelEvent*>(e)->angleDelta().y();
            // Small deltas are dropped, not added up: 60 moves nothing, while 120 and 240 both
            // move one row. A positive distance gives -1, the row above.
            if (qAbs(distance) >= 120) {
                // Qt does not support exceptions that leave an event handler, so an error of the
                // move ends here.
                try {
                    m_liste.Positionne(distance <= 0 ? 1 : -1, 3);
                } catch (const vb::Erreur&) {
                }
            }
            return true;
        }

    private:
        Liste& m_liste;
    };

    void appliquePolice(forms::PictureBox& pic, const PoliceListe& p)
    {
        pic.FontName(p.nom);
        pic.FontSize(p.taille);
        pic.FontBold(p.gras);
        pic.FontItalic(p.italique);
    }

} // namespace

void frmQORListe::prepareCommandes()
{
    appliquePolice(pic, LitPoliceListe());
    BtnIco(2).Visible(false);
    BtnIco(3).Visible(m_liste.init().IconCreerIndex != 0);
    // installEventFilter takes no ownership: m_molette holds the shared pointer that keeps the
    // filter alive after this method. The filter keeps a reference to m_liste, so it must not
    // outlive the list.
    if (QWidget* w = pic.widget()) {
        auto molette = std::make_shared<Molette>(m_liste);
        w->installEventFilter(molette.get());
        m_molette = molette;
    }
}

// Each call moves the blink one step, so the pace is that of the calls. The state is in the
// button's Tag: empty means no filter shown, "-1" the capital letter, "0" the small one. With a
// filter set, successive calls go from empty to "F" and "-1", then "f" and "0", then "F" again.
void frmQORListe::metsAJourIcones()
{
    // Shown while the counter shows a number above 0: not while it shows "???".
    const bool marques = m_liste.init().MultiSelect && core::ValNum(vb::Variant(m_liste.TexteMarques())) > 0;
    // The layout is redone only when the button appears or disappears, not at each call.
    if (BtnIco(2).Visible() != marques) {
        BtnIco(2).Visible(marques);
        disposition();
    }
    // The filter button blinks while the filter dialog's filter is set.
    if (!m_liste.FiltreListe().isEmpty()) {
        const bool allume = BtnIco(0).Tag() == QLatin1String("0") || BtnIco(0).Tag().isEmpty();
        BtnIco(0).Caption(allume ? QStringLiteral("F") : QStringLiteral("f"));
        BtnIco(0).Tag(allume ? QStringLiteral("-1") : QStringLiteral("0"));
        BtnIco(0).ToolTipText(QStringLiteral("Modifier le filtre actuel de la liste"));
    } else if (!BtnIco(0).Tag().isEmpty()) {
        BtnIco(0).Caption(QStringLiteral("F"));
        BtnIco(0).Tag(QString());
        BtnIco(0).ToolTipText(QStringLiteral("Appliquer un filtre à la liste"));
    }
}

// Gathers what is under the mouse into a ContexteMenuListe, lets PrepareMenuListe adapt the
// entries to it, shows the menu and carries out the choice. X and Y are in the picture's pixels.
// With IndCol at -1, as Form_KeyUp passes it, the column and cell parts of the context keep their
// defaults.
void frmQORListe::AffPopupMenu(int IndCol, int X, int Y)
{
    try {
        ContexteMenuListe c;
        c.multiSelect = m_liste.init().MultiSelect;
        c.aDesVues = true;
        c.versionExcel = VersionExcel();
        c.colonne = IndCol;
        if (IndCol >= 0 && IndCol < m_liste.colonnes().size()) {
            const ColonneListe& col = m_liste.colonnes().at(IndCol);
            c.titreColonne = col.titre;
            c.formatColonne = col.format;
            c.colonneNumerique = col.numerique;
            c.colonneFixe = m_liste.ColonneFixe(IndCol);
            // Over a row: it becomes the current one, and its cell can filter the list.
            const int ligne = (Y - hautPremiereLigne()) / qMax(1, m_hauteurLigne);
            // Y itself is tested because the division rounds towards zero. With the first row at
            // 40 and rows 20 high, Y = 85 gives row 2, but Y = 30 would give -10 / 20 = 0 and pass
            // for the first row.
            if (Y >= hautPremiereLigne() && ligne < m_liste.taillePage()) {
                // Positionne takes a distance, not a row: from current row 5, a click on row 2
                // asks for -3. The page and the current row are read again afterwards, since the
                // move may change them.
                m_liste.Positionne(ligne - m_liste.ligneCourante());
                const QList<LignePage> page = m_liste.Page();
                if (m_liste.ligneCourante() < page.size()) {
                    const QList<vb::Variant>& v = page.at(m_liste.ligneCourante()).valeurs;
                    if (IndCol < v.size()) {
                        c.surCellule = true;
                        // The context gets the text as the column's format shows it; the filter
                        // command below passes the raw value as well. A null or empty value
                        // becomes an empty text without going through CStr.
                        const vb::Variant affiche = print::ValeurAffichee(v.at(IndCol), col.format);
                        c.valeurCellule
                            = affiche.isNull() || affiche.isEmpty() ? QString() : vb::CStr(affiche);
                    }
                }
            }
        }
        QList<ElementMenuListe> elements = ElementsMenuListe();
        PrepareMenuListe(elements, c);
        qorcmn::QorPopupMenu menu;
        for (const ElementMenuListe& e : elements) {
            // An entry without an id cannot be hidden after it was added, because Visible finds
            // entries by id. It is therefore left out here, while entries with an id are added and
            // then shown or hidden.
            if (e.id.isEmpty() && !e.visible) continue;
            menu.AddItem(e.legende, e.id, e.parent, e.coche);
            if (!e.id.isEmpty()) menu.Visible(e.id, e.visible);
        }
        QPoint ecran(X, Y);
        if (QWidget* w = pic.widget()) ecran = w->mapToGlobal(ecran);
        const QString choisi = menu.Execute(ecran.x(), ecran.y(), pic.widget());
        // Handled here and not in CommandeMenu, which gets only the id and the column, whereas the
        // filter also needs the cell's text and value. The page is read again after the menu
        // closes, and value() gives a default Variant when the row has no such column.
        if (choisi == QLatin1String("filter")) {
            const QList<LignePage> page = m_liste.Page();
            if (m_liste.ligneCourante() < page.size())
                appliqueAutoFiltre(
                    IndCol, c.valeurCellule, page.at(m_liste.ligneCourante()).valeurs.value(IndCol));
            return;
        }
        if (!choisi.isEmpty()) CommandeMenu(choisi, IndCol);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (MENU)"));
    }
}

// Carries out one menu command by its id, called from the menu and from the Ctrl key. Branches
// that change the list fall through to the refresh at the end; those that return early, such as a
// cancelled input box, skip it. IndCol matters only to the column commands and may be -1.
void frmQORListe::CommandeMenu(const QString& id, int IndCol)
{
    // A non-empty text is the message explaining why the command cannot be used; it is shown in
    // place of running the command.
    const QString absent = CommandeNonDisponible(id);
    if (!absent.isEmpty()) {
        core::MsgBoite(absent, m_liste.GetTitre().isEmpty() ? Caption() : m_liste.GetTitre());
        return;
    }
    if (id.startsWith(QLatin1String("PM_EXP_"))) {
        // The prefix is 7 characters long, so "PM_EXP_ASCII" passes on "ASCII", one of the codes
        // FormeDuCode knows.
        Exporte(id.mid(7));
    } else if (id == QLatin1String("PM_SEL_ALL")) {
        m_liste.SelectionneTout();
    } else if (id == QLatin1String("PM_SEL_INVERT")) {
        m_liste.InverseSelection();
    } else if (id == QLatin1String("PM_SEL_CANCEL")) {
        m_liste.DeselectionGlobale();
    } else if (id == QLatin1String("PM_PRINT")) {
        Imprime(false);
    } else if (id == QLatin1String("PM_EDT_DYNAMIQUE")) {
        Imprime(true);
    } else if (id == QLatin1String("PM_COULEURS")) {
        Couleurs();
    } else if (id == QLatin1String("PM_FONTE")) {
        ChangePolice();
    } else if (id == QLatin1String("PM_GESTIONVUES")) {
        OuvreGestionVues();
        return;
    } else if (id == QLatin1String("PM_TITRE") || id == QLatin1String("PM_FORMAT")) {
        if (IndCol < 0 || IndCol >= m_liste.colonnes().size()) return;
        const bool titre = id == QLatin1String("PM_TITRE");
        dialogs::DemandeSaisie d;
        d.legende = titre ? QStringLiteral("Titre") : QStringLiteral("Format");
        d.libelle = titre ? QStringLiteral("Nouveau titre de la colonne") : QStringLiteral("Nouveau format de données");
        d.texte = titre ? m_liste.colonnes().at(IndCol).titre : m_liste.colonnes().at(IndCol).format;
        // The list window may be closed while the modal box is open, so Loaded() is tested before
        // the column is touched.
        if (!core::ecran().OuvreFenetre(d, core::OuvertureModale) || !d.valide || !Loaded()) return;
        if (titre)
            m_liste.SetTitreColonne(IndCol, d.texte);
        else
            m_liste.SetFormatColonne(IndCol, d.texte);
    } else if (id == QLatin1String("PM_COLFIXE")) {
        m_liste.BasculeColonneFixe(IndCol);
    } else if (id == QLatin1String("PM_TOTALISABLE")) {
        if (IndCol >= 0 && IndCol < m_liste.colonnes().size())
            m_liste.setTotalisable(IndCol, !m_liste.colonnes().at(IndCol).totalisable);
    } else if (id == QLatin1String("PM_HAUTEURLIGNE")) {
        dialogs::DemandeSaisie d;
        d.legende = QStringLiteral("Hauteur de ligne");
        d.libelle = QStringLiteral("Nombre de lignes par enregistrement");
        d.texte = QString::number(m_liste.vue().lignesParEnreg);
        if (!core::ecran().OuvreFenetre(d, core::OuvertureModale) || !d.valide) return;
        // 0 stands for an entry that was refused; the view then keeps its current number of lines.
        const int n = LignesParEnregistrementSaisies(d.texte);
        if (n == 0) {
            core::MsgBoite(QStringLiteral("!#La valeur saisie doit être comprise entre 1 et 20"),
                QStringLiteral("Erreur"));
            return;
        }
        m_liste.SetLignesParEnreg(n);
        // The number of lines per record changes the row height, so the window is laid out again
        // before the redraw.
        disposition();
    }
    metsAJourIcones();
    if (Loaded()) Redessine();
}

// With flag false the font box opens on the picture's present font, and the choice is applied and
// stored; a cancelled box changes nothing and skips the layout. With flag true only the layout is
// redone.
void frmQORListe::ChangePolice(bool flag)
{
    if (!flag) {
        PoliceListe p { pic.FontName(), pic.FontSize(), pic.FontBold(), pic.FontItalic() };
        if (!ChoisitPolice(p)) return;
        appliquePolice(pic, p);
        EcritPoliceListe(p);
    }
    // Before the window is loaded there is nothing to lay out.
    if (m_charge) disposition();
}

void frmQORListe::Form_KeyUp(int& KeyCode, int Shift)
{
    (void)Shift;
    // ToucheHaut is called before the m_charge test, so the key tracker sees each release, even
    // those that are then ignored. A result of 0 means there is nothing to do.
    const int seule = m_clavier.ToucheHaut(KeyCode);
    if (!m_charge || seule == 0) return;
    if (seule == forms::vbKeyShift) {
        // No column and no mouse position are known from the keyboard, hence -1 and a fixed point
        // near the top left corner.
        AffPopupMenu(-1, 50, 50);
    } else if (seule == forms::vbKeyControl) {
        CommandeMenu(QStringLiteral("PM_GESTIONVUES"));
    }
}

void frmQORListe::SetDateStat(const vb::Variant& DateDeb, const vb::Variant& DateFin)
{
    (void)DateDeb;
    (void)DateFin;
}

void frmQORListe::GetDateStat(vb::Variant& DateDeb, vb::Variant& DateFin) const
{
    DateDeb = m_periodeStat.debut;
    DateFin = m_periodeStat.fin;
}

void frmQORListe::SetEnvironnementStat(const QString& AddWhereStat, const QString& ContenuChamps)
{
    (void)AddWhereStat;
    (void)ContenuChamps;
}

void frmQORListe::AffCurseurStat(int Y, int Col, bool ForceDesaffichage)
{
    (void)Y;
    (void)Col;
    (void)ForceDesaffichage;
}

void frmQORListe::CacheMenuStat()
{
    AffCurseurStat(0, -1);
}

// The result of ExporteListe is not needed, as the export reports to the user itself. The focus
// then goes back to txtFocus, since file boxes may have taken it.
void frmQORListe::Exporte(const QString& code)
{
    try {
        DemandesExportFenetre demandes;
        ExporteListe(m_liste, code, demandes);
        txtFocus.SetFocus();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (EXP)"));
    }
}

void frmQORListe::Imprime(bool ecran)
{
    try {
        ImprimeListeCourante(m_liste, ecran);
        // The screen edition is a window of its own, in front with the focus: the list stays behind.
        if (!ecran) txtFocus.SetFocus();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (IMP)"));
    }
}

// Opens the colour rules on a copy of the view's rules, waits for the dialog, then applies and
// saves them. Nothing is changed in the list until the dialog has ended with its values.
void frmQORListe::Couleurs()
{
    try {
        txtFocus.SetFocus();
        frmCouleurs& d = forms::Nouvelle<frmCouleurs>();
        d.Prepare(m_liste.GetDb(), m_liste.GetRcs(), m_liste.GetTable());
        d.SetValeurs(m_liste.vue().couleurs);
        core::OuvreFenetre(this, d);
        core::AttendFermeture(d);
        // A dialog that unloaded itself brings no rules back. One still loaded holds its values,
        // which are copied out before it is unloaded here.
        if (!d.Loaded()) return;
        const QList<RegleCouleur> regles = d.GetValeurs();
        forms::Unload(d);
        // The wait lets other events run, so the list window itself may have been closed
        // meanwhile.
        if (!Loaded()) return;
        m_liste.SetCouleurs(regles);
        // The rules are kept with the view at once: the user asked for them.
        m_liste.EnregPropListe(true);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (COUL)"));
    }
}

void frmQORListe::OuvreGestionVues()
{
    // The focus move has its own try block, so that a failure there does not keep the views window
    // from opening.
    try {
        if (txtFocus.Visible() && txtFocus.Enabled()) txtFocus.SetFocus();
    } catch (const vb::Erreur&) {
    }
    try {
        // The changes of the current view are offered for saving first.
        if (m_liste.vueModifiee()) m_liste.EnregPropListe(false, true);
        // The question about saving may have ended with this window closed.
        if (!Loaded()) return;
        frmListeVues& f = forms::Nouvelle<frmListeVues>();
        forms::Load(f);
        const QString titre = m_liste.GetTitre().isEmpty() ? Caption() : m_liste.GetTitre();
        f.Caption(titre + QStringLiteral(" : liste des vues"));
        GestionVues& g = f.gestion;
        g.Caption = f.Caption();
        g.TypeVue(m_liste.GetType());
        g.Db = m_liste.GetDb();
        g.Table = m_liste.GetTable();
        g.ChampsID = m_liste.init().ChampsID;
        // The views window is not waited for, so its callback can come after this window is gone.
        // The lambda therefore copies the shared flag and tests it first: when it is false, the &&
        // stops before m_liste is reached through this.
        const auto vivante = m_vivante;
        g.instanceListe = [this, vivante](long id) { return *vivante && m_liste.SetVue(id); };
        // Stays -1 when the current view is not among the lines.
        int ligne = -1;
        for (int i = 0; i < g.lignes().size(); ++i)
            if (g.lignes().at(i).id == m_liste.IDVue()) ligne = i;
        f.Remplit(ligne);
        // Centred over the list: with Left 1000, Width 9000 and a views window 6000 wide, the left
        // edge is 1000 + 3000 / 2 = 2500.
        f.Move(Left() + (Width() - f.Width()) / 2, Top() + (Height() - f.Height()) / 2);
        core::OuvreFenetre(this, f);
    } catch (const vb::Erreur&) {
    }
}

} // namespace lists
