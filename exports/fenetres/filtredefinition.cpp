/*
 * Keeps one export definition's filter and sort settings in a ParamEdition and carries them to and
 * from two stored texts. prepare starts afresh for a table and comes before restaure, which asks
 * for the filter window only when there is something to put back; tags and valeurs then read the
 * two texts for saving. The table chooser functions share one window instance.
 */
#include "exports/fenetres/filtredefinition.h"

#include "lists/fenetres/frmfiltre.h"
#include "lists/fenetres/frmtables.h"
#include "platform/forms/execution.h"

namespace exports {

namespace {

    // The filter window's values: its input fields, and the direction of each sort.
    QString valeursFiltre(lists::FrmFiltre& f)
    {
        QString valeurs = editions::ValeursFiltre(f);
        // Only the sort options the window has are written, as "OptSens2=1|" when option 2 is set
        // and "OptSens2=0|" when it is not.
        for (int i = 0; i < 4; ++i)
            if (f.OptSens.existe(i)) valeurs += QStringLiteral("OptSens%1=%2|").arg(i).arg(f.OptSens(i).Value() ? 1 : 0);
        return valeurs;
    }

    // The filter window's values saved with the definition. Its operators are drop-down lists,
    // chosen by their text; a line's field or operator set empties its value, so the other
    // values are put back after them.
    void restaureFiltre(lists::FrmFiltre& f, const QString& valeurs)
    {
        QString autres;
        QList<std::pair<int, QString>> operateurs;
        for (const QString& element : valeurs.split(u'|', Qt::SkipEmptyParts)) {
            // The cut is at the first equals sign, as the operator itself may hold one:
            // "Combo3=>=" gives index 3 and the text ">=". A name without a readable number is
            // kept among the other values.
            const qsizetype egal = element.indexOf(u'=');
            bool ok = false;
            const int index = egal > 5 && element.startsWith(QStringLiteral("Combo"), Qt::CaseInsensitive) ? element.mid(5, egal - 5).trimmed().toInt(&ok) : -1;
            if (ok) {
                operateurs << std::pair { index, element.mid(egal + 1) };
            } else if (element.startsWith(QStringLiteral("OptSens"), Qt::CaseInsensitive)) {
                const int option = element.mid(7, egal - 7).trimmed().toInt(&ok);
                if (ok && f.OptSens.existe(option) && element.mid(egal + 1) == QStringLiteral("1")) f.OptSens(option).Value(true);
            } else {
                autres += element + u'|';
            }
        }
        editions::RestaureValeursFiltre(f, autres);
        for (const auto& [index, texte] : operateurs) {
            if (!f.Combo.existe(index)) continue;
            forms::ComboBox& c = f.Combo(index);
            for (int i = 0; i < c.ListCount(); ++i)
                if (c.List(i) == texte) c.ListIndex(i);
        }
        editions::RestaureValeursFiltre(f, autres);
    }

} // namespace

void FiltreDefinition::prepare(forms::Form& fenetre, qorctl::StdBout& bouton, const QString& table)
{
    // Emptied while FormParent still points at the criteria object of the previous call, since the
    // assignment to m_criteres below destroys that object.
    editions::VideFiltre(m_param);
    m_bouton = &bouton;
    m_criteres = std::make_unique<editions::FenetreCriteresForm>(fenetre, &bouton);
    m_param.FormParent = m_criteres.get();
    m_param.Titre = fenetre.Caption();
    m_param.TableEdition = u'[' + table.trimmed() + u']';
    m_param.ClassementInvisible = false;
    m_param.BtFiltre = true;
    // The definition keeps its own filter: no saved set of the criteria is restored.
    m_param.CleCriteres = QStringLiteral("NOTARESTAURER");
    editions::InitParamEdition(m_param);
    bouton.Image(editions::ImageSansFiltre);
}

void FiltreDefinition::restaure(const QString& tags, const QString& valeurs)
{
    // Also run with two empty texts, so the tags in m_param follow the definition even when no
    // window is needed.
    editions::RestaureTagsFiltre(tags, m_param);
    if (tags.isEmpty() && valeurs.isEmpty()) return;
    lists::FrmFiltre* f = editions::FenetreFiltre(m_param);
    if (!f) return;
    editions::RestaureTagsFiltre(tags, m_param);
    restaureFiltre(*f, valeurs);
    f->TesterBtnQorliste();
    if (m_bouton) m_bouton->Image(f->IsDataInFiltre() ? editions::ImageAvecFiltre : editions::ImageSansFiltre);
}

QString FiltreDefinition::tags() const
{
    return editions::TagsFiltre(m_param);
}

QString FiltreDefinition::valeurs()
{
    // The window is asked for only when m_param already has one; without it the answer is an empty
    // text.
    lists::FrmFiltre* f = m_param.FrmFiltre ? editions::FenetreFiltre(m_param) : nullptr;
    return f ? valeursFiltre(*f) : QString();
}

void FiltreDefinition::affiche()
{
    editions::AfficheFiltre(m_param);
}

bool FiltreDefinition::actif() const
{
    return m_param.FrmFiltre && m_param.FrmFiltre->IsDataInFiltre();
}

void FiltreDefinition::vide()
{
    editions::VideFiltre(m_param);
}

void ChoisitTable(qorctl::StdSais& champ)
{
    lists::FrmTables& tables = forms::Instance<lists::FrmTables>();
    if (!tables.Loaded()) forms::Load(tables);
    // The callback keeps a reference to the field while the shared chooser is open, so the window
    // owning the field must call FermeChoixTable before it goes.
    tables.Cible([&champ](const QString& t) { champ.Text(t.toUpper()); }, &champ);
    tables.LitTables();
    tables.Show();
    tables.Selectionne(champ.Text());
}

void FermeChoixTable()
{
    lists::FrmTables& tables = forms::Instance<lists::FrmTables>();
    if (tables.Loaded()) forms::Unload(tables);
}

} // namespace exports
