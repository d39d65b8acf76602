#include "editions/fenetres/frmedecran.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "dialogs/saisie.h"
#include "editions/couleurs.h"
#include "lists/fenetres/frmfiltre.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorcmn/qorpopupmenu.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "session/acces.h"
#include "session/editions.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>

namespace editions {

namespace {

    // The colour of the group headers; each deeper level a lighter tint of it.
    const long kCouleurGroupes = vb::RGB(40, 70, 150);
    constexpr int kLotLecture = 100;

    QColor couleur(long c)
    {
        return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }

} // namespace

// The rows of the grid: the lines of a grouped edition, or the detail read as the grid scrolls.
class ModeleEdEcran : public QAbstractTableModel
{
public:
    explicit ModeleEdEcran(QObject* parent)
        : QAbstractTableModel(parent)
    {
    }

    void charge(const EditionEcran& edition, dao::Database& db)
    {
        beginResetModel();
        m_colonnes = edition.colonnes();
        m_lignes.clear();
        m_rs = {};
        m_edition = &edition;
        if (edition.contexte.groupes.isEmpty()) {
            m_rs = edition.ouvre(db);
            lit(kLotLecture);
        } else {
            m_lignes = edition.lignes(db);
        }
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_lignes.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_colonnes.size()); }

    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && !m_rs.isNothing() && !m_rs.Eof();
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (parent.isValid()) return;
        lit(kLotLecture);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_colonnes.size()) return {};
        return m_colonnes[section].titre;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_lignes.size()) return {};
        const LigneEdEcran& l = m_lignes[index.row()];
        const ColonneEdEcran& c = m_colonnes[index.column()];
        switch (role) {
        case Qt::DisplayRole:
            return texte(l, index.column());
        case Qt::TextAlignmentRole:
            return int((c.alignement == AlignementDroite ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (l.genre == LigneEdEcran::Detail) return {};
            return couleur(CouleurTSL(Teinte(kCouleurGroupes), std::min(95.0, 75.0 + 8 * l.niveau), Saturation(kCouleurGroupes)));
        case Qt::FontRole:
            if (l.genre == LigneEdEcran::Detail) return {};
            {
                QFont f;
                f.setBold(true);
                return f;
            }
        default:
            return {};
        }
    }

    // The text of a cell as the grid shows it.
    QString texte(const LigneEdEcran& l, int colonne) const
    {
        const vb::Variant& v = l.valeurs.value(colonne);
        if (colonne == 0 && l.genre == LigneEdEcran::Total) return QStringLiteral("Total général");
        if (vb::IsNull(v) || vb::IsEmpty(v)) {
            if (colonne == 0 && l.genre == LigneEdEcran::SousTotal) return QStringLiteral("Sous-total");
            return {};
        }
        const ColonneEdEcran& c = m_colonnes[colonne];
        QString t;
        if (c.totalisable) t = QLocale(QLocale::French).toString(vb::CDbl(v), 'f', 2);
        else t = vb::CStr(v);
        if (l.genre == LigneEdEcran::SousTotal && !c.totalisable) t = QStringLiteral("Total ") + t;
        return t;
    }

    const QList<LigneEdEcran>& lignes() const { return m_lignes; }
    const QList<ColonneEdEcran>& colonnes() const { return m_colonnes; }

private:
    void lit(int nombre)
    {
        const QList<LigneEdEcran> lues = m_edition->litLignes(m_rs, nombre);
        if (lues.isEmpty()) return;
        const bool reinitialise = m_lignes.isEmpty();
        if (!reinitialise) beginInsertRows({}, int(m_lignes.size()), int(m_lignes.size() + lues.size() - 1));
        m_lignes.append(lues);
        if (!reinitialise) endInsertRows();
    }

    QList<ColonneEdEcran> m_colonnes;
    QList<LigneEdEcran> m_lignes;
    dao::Recordset m_rs;
    const EditionEcran* m_edition = nullptr;
};

void FrmPopupEdEcran::Prepare(const QList<EditionEcran::ContexteSauve>& contextes)
{
    Cont[0] = QStringLiteral("Enregistrer le contexte...");
    Cont[1] = QStringLiteral("Enregistrer le contexte par défaut...");
    Cont[2] = QStringLiteral("Supprimer le contexte...");
    Cont[3] = QStringLiteral("-");
    for (int i = 0; i < NombreItems; ++i)
        Visible[i] = i < PremierContexte;
    Visible[2] = !contextes.isEmpty();
    Visible[3] = !contextes.isEmpty();
    for (int i = 0; i < contextes.size() && PremierContexte + i < NombreItems; ++i) {
        Cont[PremierContexte + i] = (contextes[i].defaut ? QStringLiteral("> ") : QString()) + contextes[i].nom;
        Visible[PremierContexte + i] = true;
    }
}

void FrmPopupEdEcran::Affiche(QWidget* proprietaire)
{
    qorcmn::QorPopupMenu menu;
    for (int i = 0; i < NombreItems; ++i)
        if (Visible[i]) menu.AddItem(Cont[i], QStringLiteral("Cont%1").arg(i));
    const QPoint pos = QCursor::pos();
    const QString cle = menu.Execute(pos.x(), pos.y(), proprietaire);
    Mnuindex = cle.isEmpty() ? -1 : cle.mid(4).toInt();
    MnuTitre = Mnuindex < 0 ? QString() : Cont[Mnuindex];
}

FrmEdEcran::FrmEdEcran()
    : Form(QStringLiteral("FrmEdEcran"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    cboGroupe.Click = [this] {
        if (m_remplissage || !m_edition) return;
        const int i = cboGroupe.ListIndex();
        Regroupe(i <= 0 ? QStringList() : QStringList { m_edition->colonnes().value(i - 1).champ });
    };
}

FrmEdEcran::~FrmEdEcran() = default;

QAbstractItemModel& FrmEdEcran::modele() const
{
    return *m_modele;
}

void FrmEdEcran::Construit()
{
    Caption(QStringLiteral("Edition Dynamique"));
    KeyPreview(true);
    Move(0, 0, 12000, 7200);
    const char* legendes[] = { "&Quitter;Ech", "&Filtre;F3", "&Contextes;F6", "&Imprimer;F5" };
    for (int i = 0; i < 4; ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(legendes[i]));
        b.Move(120 + i * 1560, 60, 1440, 380);
    }
    lblGroupe.Caption(QStringLiteral("Regrouper par :"));
    lblGroupe.Move(6480, 120, 1320, 255);
    cboGroupe.Move(7800, 60, 3000, 315);
    lblTotal.Move(120, 6600, 11000, 255);
}

void FrmEdEcran::Form_Load()
{
    m_vue = new QTreeView(zoneClient());
    m_vue->setRootIsDecorated(false);
    m_vue->setUniformRowHeights(true);
    m_vue->setAlternatingRowColors(true);
    m_vue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vue->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vue->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_vue, &QWidget::customContextMenuRequested, m_vue, [this](const QPoint&) { MenuContextes(); });
    m_modele = new ModeleEdEcran(m_vue);
    m_vue->setModel(m_modele);
    m_vue->show();
    Form_Resize();
}

void FrmEdEcran::Form_Resize()
{
    if (!m_vue || !zoneClient()) return;
    const int haut = 34;
    const int bas = lblTotal.Visible() ? 24 : 4;
    m_vue->setGeometry(4, haut, std::max(10, zoneClient()->width() - 8), std::max(10, zoneClient()->height() - haut - bas));
    lblTotal.Top(ScaleY(zoneClient()->height() - bas + 4, forms::vbPixels, forms::vbTwips));
}

void FrmEdEcran::InitEdEcran(const EditionEcran& edition)
{
    m_edition = std::make_unique<EditionEcran>(edition);
    dao::Database& db = core::base().DbDossier;
    m_edition->Init(db);
    Caption(m_edition->titre());
    try {
        m_edition->restaureContexteDefaut(db);
    } catch (const vb::Erreur&) {
        // Without a table of contexts the edition opens as it is.
    }
    const session::ParamEdEcran& p = m_edition->param();
    lblGroupe.Visible(p.ZoneRgpVisible);
    cboGroupe.Visible(p.ZoneRgpVisible);
    lblTotal.Visible(p.ZoneTotVisible);
    m_remplissage = true;
    cboGroupe.Clear();
    cboGroupe.AddItem(QStringLiteral("(aucun regroupement)"));
    for (const ColonneEdEcran& c : m_edition->colonnes())
        cboGroupe.AddItem(c.titre);
    const int groupe = m_edition->contexte.groupes.isEmpty() ? -1 : m_edition->indexColonne(m_edition->contexte.groupes.first());
    cboGroupe.ListIndex(groupe + 1);
    m_remplissage = false;
    remplit();
}

void FrmEdEcran::remplit()
{
    core::SablierEcran sablier;
    dao::Database& db = core::base().DbDossier;
    m_modele->charge(*m_edition, db);
    m_vue->header()->resizeSections(QHeaderView::ResizeToContents);
    for (int i = 0; i < m_edition->colonnes().size(); ++i)
        m_vue->setColumnHidden(i, m_edition->contexte.masquees.contains(m_edition->colonnes()[i].champ, Qt::CaseInsensitive));
    // The totals zone: the sums of the columns that add up, over every row of the edition.
    QStringList totaux;
    QStringList sommes;
    for (const ColonneEdEcran& c : m_edition->colonnes())
        if (c.totalisable) sommes << QStringLiteral("Sum([") + c.champ + QStringLiteral("])");
    if (!sommes.isEmpty() && lblTotal.Visible()) {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT ") + sommes.join(u',') + QStringLiteral(" FROM (") + m_edition->sql() + QStringLiteral(") AS T"),
            dao::dbOpenSnapshot);
        int k = 0;
        for (const ColonneEdEcran& c : m_edition->colonnes()) {
            if (!c.totalisable) continue;
            const vb::Variant v = rs.fields()(k++).Value();
            totaux << c.titre + QStringLiteral(" : ")
                    + QLocale(QLocale::French).toString(vb::IsNull(v) ? 0.0 : vb::CDbl(v), 'f', 2);
        }
        rs.Close();
    }
    lblTotal.Caption(totaux.isEmpty() ? QString() : QStringLiteral("Totaux - ") + totaux.join(QStringLiteral("   ")));
}

void FrmEdEcran::Regroupe(const QStringList& colonnes)
{
    m_edition->contexte.groupes = colonnes;
    remplit();
}

void FrmEdEcran::Filtre(const QString& condition)
{
    m_edition->contexte.filtre = condition.trimmed();
    remplit();
}

void FrmEdEcran::SauveContexte(const QString& nom, bool defaut)
{
    m_edition->sauveContexte(core::base().DbDossier, nom, defaut);
}

bool FrmEdEcran::RestaureContexte(const QString& nom)
{
    if (!m_edition->restaureContexte(core::base().DbDossier, nom)) return false;
    m_remplissage = true;
    const int groupe = m_edition->contexte.groupes.isEmpty() ? -1 : m_edition->indexColonne(m_edition->contexte.groupes.first());
    cboGroupe.ListIndex(groupe + 1);
    m_remplissage = false;
    remplit();
    return true;
}

bool FrmEdEcran::Imprime()
{
    try {
        session::OuvreParamEdition();
    } catch (const vb::Erreur&) {
        // Without the edition database there is no model either.
        dao::Database aucune;
        return m_edition->Imprime(aucune);
    }
    return m_edition->Imprime(core::base().DbParam);
}

void FrmEdEcran::ouvreFiltre()
{
    if (m_edition->tablePrincipale().isEmpty()) {
        core::MsgBoite(QStringLiteral("i#Le filtre n'est offert que sur l'édition d'une table."), Caption());
        return;
    }
    if (!m_filtre) {
        m_filtre = &forms::Nouvelle<FrmFiltreEdEcran>();
        m_filtre->TableEdition(m_edition->tablePrincipale());
        m_filtre->ClassementInvisible(true);
        m_filtre->FormParent(this);
        forms::Load(*m_filtre);
    }
    core::OuvreFenetre(this, *m_filtre);
    core::AttendFermeture(*m_filtre);
    if (core::FenetreOuverte(QStringLiteral("FrmFiltreEdEcran"))) Filtre(m_filtre->sqlwhere());
}

void FrmEdEcran::demandeContexte(bool defaut)
{
    dialogs::DemandeSaisie d;
    d.legende = QStringLiteral("Contexte");
    d.libelle = QStringLiteral("Nom du contexte :");
    d.caseVisible = false;
    core::ecran().OuvreFenetre(d, core::OuvertureModale);
    if (d.valide && !d.texte.trimmed().isEmpty()) SauveContexte(d.texte.trimmed(), defaut);
}

void FrmEdEcran::MenuContextes()
{
    FrmPopupEdEcran popup;
    const QList<EditionEcran::ContexteSauve> contextes = m_edition->contextesSauves(core::base().DbDossier);
    popup.Prepare(contextes);
    popup.Affiche(widget());
    if (popup.Mnuindex == 0 || popup.Mnuindex == 1) {
        demandeContexte(popup.Mnuindex == 1);
    } else if (popup.Mnuindex == 2) {
        dialogs::DemandeSaisie d;
        d.legende = QStringLiteral("Contexte");
        d.libelle = QStringLiteral("Nom du contexte à supprimer :");
        core::ecran().OuvreFenetre(d, core::OuvertureModale);
        if (d.valide) m_edition->supprimeContexte(core::base().DbDossier, d.texte.trimmed());
    } else if (popup.Mnuindex >= FrmPopupEdEcran::PremierContexte) {
        RestaureContexte(contextes.value(popup.Mnuindex - FrmPopupEdEcran::PremierContexte).nom);
    }
}

void FrmEdEcran::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            forms::Unload(*this);
            break;
        case 1:
            ouvreFiltre();
            break;
        case 2:
            MenuContextes();
            break;
        case 3:
            Imprime();
            break;
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmEdEcran::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void FrmEdEcran::Form_Unload(int&)
{
    if (m_filtre && core::FenetreOuverte(QStringLiteral("FrmFiltreEdEcran"))) forms::Unload(*m_filtre);
    m_filtre = nullptr;
    try {
        session::LibereOption(session::OptionEditionEcran);
    } catch (const vb::Erreur&) {
    }
    core::FermeFenetre(*this);
    InitListeParamContextPartout();
}

} // namespace editions
