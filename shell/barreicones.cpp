/*
 * Keeps the layout of an icon bar as an XML document: loads it, brings old layouts to the current
 * form, lists its places and applies the user's changes. ChargeBarreIcones comes first, because it
 * sets the key that names the files and the tags the conversion needs. Each change then follows
 * the same path: reload the document, alter its items, save it to the workstation's file and call
 * the rebuild hook. Because of the reload, changes made only in memory are lost at the next edit.
 */
#include "shell/barreicones.h"

#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

namespace shell {

namespace {

const QString kBouton = QStringLiteral("bouton");
const QString kSeparateur = QStringLiteral("separateur");

QString avecAntislash(const QString& dossier)
{
    // An empty folder stays empty: adding the backslash would turn it into the root.
    return dossier.isEmpty() || dossier.endsWith(u'\\') || dossier.endsWith(u'/') ? dossier : dossier + u'\\';
}

} // namespace

BarreIcones& barreIcones()
{
    return core::processus().etat<BarreIcones>();
}

void BarreIcones::ChargeBarreIcones(const QString& nomTableau, const QStringList& tags, bool creation, const QString& cle)
{
    m_nomTableau = nomTableau.toUpper();
    m_tags = tags;
    m_cle = cle.trimmed();
    // Set before the document is opened, since the three file names are built from the key.
    if (m_cle.isEmpty()) m_cle = m_nomTableau == QLatin1String("BOUTONICO") ? CleBarrePrincipale : m_nomTableau;
    OuvreDocumentBarre(creation);
}

QString BarreIcones::FichierPoste() const
{
    // A key "ABC" with NumPoste "2" gives "ABC2.XML"; the two other files carry the key alone.
    return avecAntislash(core::programme().RepDonnees) + m_cle + core::programme().NumPoste + QStringLiteral(".XML");
}

QString BarreIcones::FichierProgramme() const
{
    return avecAntislash(core::programme().RepProgramme) + m_cle + QStringLiteral(".XML");
}

QString BarreIcones::FichierDonnees() const
{
    return avecAntislash(core::programme().RepDonnees) + m_cle + QStringLiteral(".XML");
}

bool BarreIcones::OuvreDocumentBarre(bool creation)
{
    m_ouvert = false;
    // The workstation's own layout comes first, then the program folder's, then the data folder's;
    // the first one that loads is used.
    for (const QString& fichier : { FichierPoste(), FichierProgramme(), FichierDonnees() }) {
        try {
            m_document.Load(win::cheminLinux(fichier));
            m_ouvert = true;
            break;
        } catch (const vb::Erreur&) {
            // The next file is tried; a layout that cannot be read is not reported.
        }
    }
    if (!m_ouvert) {
        if (!creation) {
            // Replaced by a new document so that nothing of a failed load remains.
            m_document = qorxml::Document();
            return false;
        }
        core::MsgBoite(MessageBarreAbsente);
        m_document = qorxml::Document();
        qorxml::Element racine = m_document.CreateRoot(QStringLiteral("toolbar"));
        racine.SetAttribute(QStringLiteral("version"), QString::number(VersionBarre));
        racine.AppendChild(QStringLiteral("items"));
        m_ouvert = true;
        // The result is not checked: if the save fails, the empty bar can still be used in memory.
        EnregistreBarreIcones();
    }
    ConvertitBarreAncienne();
    return true;
}

int BarreIcones::Version() const
{
    if (!m_ouvert) return 0;
    const qorxml::Element racine = m_document.Root();
    if (racine.IsNothing()) return 0;
    // A root without the attribute counts as version 4, which sends it through the conversion.
    return static_cast<int>(core::ValNum(vb::Variant(racine.GetAttribute(QStringLiteral("version"), QStringLiteral("4")))));
}

// Works in memory only; the converted layout reaches the disk at the next EnregistreBarreIcones.
void BarreIcones::ConvertitBarreAncienne()
{
    if (!m_ouvert || Version() > 4) return;
    qorxml::Element racine = m_document.Root();
    racine.SetName(QStringLiteral("toolbar"));
    racine.SetAttribute(QStringLiteral("version"), QString::number(VersionBarre));
    racine.SetAttribute(QStringLiteral("ctlname"), m_nomTableau);
    qorxml::Element boutons = racine.FirstChild(QStringLiteral("BOUTONS"));
    if (boutons.IsNothing()) return;
    qorxml::Element liste = racine.AppendChild(QStringLiteral("items"));
    for (const qorxml::Element& b : boutons.Children(QStringLiteral("BOUTON"))) {
        const QString nom = b.GetAttribute(QStringLiteral("BOUTON"));
        // Buttons of another control array are left out of the new list, while separators, named
        // "-", are kept in their order.
        if (nom == m_nomTableau) {
            // The old form stored a position in the control array, the new one stores the tag:
            // with tags A, B, C, index 2 becomes C. An index outside the list is dropped.
            const int index = static_cast<int>(core::ValNum(vb::Variant(b.GetAttribute(QStringLiteral("INDEXBOUTON")))));
            if (index < 0 || index >= m_tags.size()) continue;
            qorxml::Element item = liste.AppendChild(QStringLiteral("item"));
            item.SetAttribute(QStringLiteral("type"), kBouton);
            item.SetAttribute(QStringLiteral("tag"), m_tags.at(index));
        } else if (nom == QLatin1String("-")) {
            liste.AppendChild(QStringLiteral("item")).SetAttribute(QStringLiteral("type"), kSeparateur);
        }
    }
    // Removed only after the loop, which still reads its children.
    boutons.Remove();
}

bool BarreIcones::EnregistreBarreIcones()
{
    try {
        // Saved to the workstation's file wherever the layout was loaded from, so the shared files
        // stay unchanged and this copy is found first next time.
        m_document.Save(win::cheminLinux(FichierPoste()));
        return true;
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Enregistre barre icônes"));
        return false;
    }
}

qorxml::Element BarreIcones::items() const
{
    const qorxml::Element racine = m_document.Root();
    return racine.IsNothing() ? qorxml::Element() : racine.FirstChild(QStringLiteral("items"));
}

std::optional<QList<PlaceBarre>> BarreIcones::Places() const
{
    // No value means that no document is open; an empty list means an open one that has nothing to
    // show or is of another version.
    if (!m_ouvert) return std::nullopt;
    QList<PlaceBarre> places;
    if (Version() != VersionBarre) return places;
    const qorxml::Element liste = items();
    if (liste.IsNothing()) return places;
    for (const qorxml::Element& item : liste.Children(QStringLiteral("item"))) {
        const QString type = item.GetAttribute(QStringLiteral("type"));
        if (type.compare(kSeparateur, Qt::CaseInsensitive) == 0) {
            places.append({ true, QString() });
        } else if (type.compare(kBouton, Qt::CaseInsensitive) == 0) {
            const QString tag = item.GetAttribute(QStringLiteral("tag"));
            if (!tag.isEmpty()) places.append({ false, tag });
        }
    }
    return places;
}

void BarreIcones::reconstruit()
{
    // The hook is optional; without it a change is saved but nothing is redrawn.
    if (Reconstruit) Reconstruit();
}

void BarreIcones::SupprimeElementBarre(int place)
{
    if (!OuvreDocumentBarre(true)) return;
    qorxml::Element item = items().Child(QStringLiteral("item"), place);
    if (!item.IsNothing()) item.Remove();
    EnregistreBarreIcones();
    reconstruit();
}

void BarreIcones::DeplaceElementBarre(int depuis, int vers)
{
    if (!OuvreDocumentBarre(true)) return;
    // `vers` is counted with the item still in place. Moving B before E in A B C D E is 1 to 4;
    // once B is taken out E stands at 3, so the target becomes 3 and the bar reads A C D B E.
    if (depuis < vers) --vers;
    qorxml::Element item = items().Child(QStringLiteral("item"), depuis);
    if (!item.IsNothing() && vers >= 0) item.MoveTo(vers);
    EnregistreBarreIcones();
    reconstruit();
}

void BarreIcones::PlaceBoutonBarre(int place, const QString& tag, bool separateur)
{
    if (!OuvreDocumentBarre(true)) return;
    qorxml::Element liste = items();
    if (liste.IsNothing()) liste = m_document.Root().AppendChild(QStringLiteral("items"));
    qorxml::Element item;
    // A button appears once: if its tag is already on the bar, that item is moved instead of a
    // second one being added. Separators may repeat, so they are not looked up.
    if (!separateur && !tag.isEmpty())
        for (const qorxml::Element& e : liste.Children(QStringLiteral("item")))
            if (e.GetAttribute(QStringLiteral("tag")) == tag) {
                item = e;
                break;
            }
    if (separateur || item.IsNothing()) {
        item = liste.AppendChild(QStringLiteral("item"));
        if (separateur || tag.isEmpty()) {
            item.SetAttribute(QStringLiteral("type"), kSeparateur);
        } else {
            item.SetAttribute(QStringLiteral("type"), kBouton);
            item.SetAttribute(QStringLiteral("tag"), tag);
        }
    } else {
        // A place past the end of the bar is the end of the bar.
        const int fin = liste.ChildCount(QStringLiteral("item"));
        if (place > fin) place = fin;
    }
    // Same correction as in DeplaceElementBarre. With 4 items, a button at 1 sent to place 9 is
    // first limited to 4, then lowered to 3, the last place.
    if (item.Index() < place) --place;
    if (place < 0) place = 0;
    item.MoveTo(place);
    // Unlike the two methods above, the bar is rebuilt only if the save succeeded.
    if (EnregistreBarreIcones()) reconstruit();
}

} // namespace shell
