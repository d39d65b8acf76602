#include "platform/forms/mdi.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "platform/forms/execution.h"
#include "platform/forms/interne.h"

namespace forms {

namespace {
    MDIForm*& leCadre()
    {
        static MDIForm* c = nullptr;
        return c;
    }

    // Horizontal tiling puts the children one above the other, each the full width; vertical
    // tiling puts them side by side.
    void tuile(QMdiArea* z, bool horizontale)
    {
        QList<QMdiSubWindow*> visibles;
        for (auto* s : z->subWindowList()) {
            if (s->isVisible() && !s->isMinimized()) visibles.append(s);
        }
        if (visibles.isEmpty()) return;
        const int n = static_cast<int>(visibles.size());
        const QSize zone = z->viewport()->size();
        for (int i = 0; i < n; ++i) {
            visibles[i]->showNormal();
            if (horizontale)
                visibles[i]->setGeometry(0, i * (zone.height() / n), zone.width(), zone.height() / n);
            else
                visibles[i]->setGeometry(i * (zone.width() / n), 0, zone.width() / n, zone.height());
        }
    }
} // namespace

MDIForm::MDIForm(const QString& name)
    : Form(name)
{
    leCadre() = this;
    // Set without loading: the window's controls are not built yet.
    m_backColor = couleurs::vbApplicationWorkspace;
}

MDIForm::~MDIForm()
{
    if (leCadre() == this) leCadre() = nullptr;
}

MDIForm* MDIForm::cadre()
{
    return leCadre();
}

QMdiArea* MDIForm::zoneMdi() const
{
    assureCharge();
    return Loaded() ? m_zone : nullptr;
}

void MDIForm::creeZone()
{
    auto* fw = static_cast<FenetreWidget*>(widgetCree());
    m_zone = new QMdiArea(fw->client());
    m_zone->setGeometry(fw->client()->rect());
    m_zone->lower();
    m_zone->setObjectName(QStringLiteral("zoneMdi"));
    m_zone->setBackground(couleurQt(couleurs::vbApplicationWorkspace));
    QObject::connect(m_zone, &QMdiArea::subWindowActivated, m_zone, [](QMdiSubWindow* s) {
        if (!s) return;
        if (Form* f = formDe(s->widget())) protege([f] { activeForm(f); });
    });
}

void MDIForm::accueille(Form& enfant)
{
    MDIForm* c = cadre();
    if (!c) return;
    QWidget* w = enfant.widgetCree();
    if (!w || qobject_cast<QMdiSubWindow*>(w->parentWidget())) return;
    Load(*c);
    if (!c->Visible()) c->Show();
    const QSize taille = w->size();
    QMdiSubWindow* sub = c->zoneMdi()->addSubWindow(w);
    sub->setWindowTitle(enfant.Caption());
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->resize(taille
        + QSize(sub->contentsMargins().left() + sub->contentsMargins().right(),
            sub->contentsMargins().top() + sub->contentsMargins().bottom()));
    sub->move(enPixels(enfant.Left()), enPixels(enfant.Top()));
}

void MDIForm::Arrange(int disposition)
{
    QMdiArea* z = zoneMdi();
    switch (disposition) {
    case vbCascade:
        z->cascadeSubWindows();
        break;
    case vbTileHorizontal:
        tuile(z, true);
        break;
    case vbTileVertical:
        tuile(z, false);
        break;
    default:
        z->tileSubWindows();
        break;
    }
}

QList<Form*> MDIForm::enfants() const
{
    QList<Form*> l;
    if (!Loaded()) return l;
    for (QMdiSubWindow* s : zoneMdi()->subWindowList()) {
        if (Form* f = formDe(s->widget())) l.append(f);
    }
    return l;
}

Form* MDIForm::ActiveForm() const
{
    if (!Loaded()) return nullptr;
    QMdiSubWindow* s = zoneMdi()->activeSubWindow();
    return s ? formDe(s->widget()) : nullptr;
}

bool MDIForm::fermeCadre(int mode)
{
    // The frame is asked first, then each child with mode 4; any refusal stops everything.
    if (!evtQueryUnload(mode)) return false;
    const QList<Form*> liste = enfants();
    for (Form* f : liste) {
        if (f->Loaded() && !f->evtQueryUnload(vbFormMDIForm)) return false;
    }
    for (Form* f : liste) {
        if (!f->Loaded()) continue;
        int cancel = 0;
        {
            Control::Occupation o(f);
            f->Form_Unload(cancel);
        }
        if (cancel) return false;
        if (f->Loaded()) f->termineDechargement();
    }
    int cancel = 0;
    {
        Control::Occupation o(this);
        Form_Unload(cancel);
    }
    if (cancel) return false;
    return decharge(mode, true);
}

} // namespace forms
