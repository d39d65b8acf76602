#include "platform/forms/message.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/forms/execution.h"

namespace forms {

namespace {
    std::unique_ptr<PresentateurMessages>& presentateurMessages()
    {
        static std::unique_ptr<PresentateurMessages> p;
        return p;
    }

    // Escape and the title bar's close press the Escape button, and nothing when there is none.
    class DialogueMessage : public QDialog
    {
    public:
        int echap = -1;
        int choix = 0;
        QList<QPushButton*> boutons;

    protected:
        void keyPressEvent(QKeyEvent* e) override
        {
            if (e->key() == Qt::Key_Escape) {
                if (echap >= 0) boutons[echap]->click();
                return;
            }
            QDialog::keyPressEvent(e);
        }
        void closeEvent(QCloseEvent* e) override
        {
            e->ignore();
            if (echap >= 0) boutons[echap]->click();
        }
        void reject() override
        {
            if (echap >= 0) boutons[echap]->click();
        }
    };

    // The width where long texts wrap: 6000 twips.
    constexpr int kLargeurTexte = 400;
} // namespace

PresentateurMessages& presentateur()
{
    auto& p = presentateurMessages();
    if (!p) p = std::make_unique<PresentateurEcran>();
    return *p;
}

std::unique_ptr<PresentateurMessages> installePresentateur(std::unique_ptr<PresentateurMessages> p)
{
    auto ancien = std::move(presentateurMessages());
    presentateurMessages() = std::move(p);
    return ancien;
}

int MontreMessage(const BoiteMessage& boite)
{
    return presentateur().presente(boite);
}

int PresentateurEcran::presente(const BoiteMessage& b)
{
    for (int i = 0; i < b.bips; ++i)
        QApplication::beep();
    DialogueMessage d;
    d.setWindowTitle(b.titre);
    d.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* haut = new QHBoxLayout;
    QStyle::StandardPixmap sp = QStyle::SP_CustomBase;
    switch (b.icone) {
    case IconeMessage::Avertissement:
        sp = QStyle::SP_MessageBoxWarning;
        break;
    case IconeMessage::Information:
        sp = QStyle::SP_MessageBoxInformation;
        break;
    case IconeMessage::Question:
        sp = QStyle::SP_MessageBoxQuestion;
        break;
    case IconeMessage::Critique:
        sp = QStyle::SP_MessageBoxCritical;
        break;
    case IconeMessage::Aucune:
        break;
    }
    if (sp != QStyle::SP_CustomBase) {
        auto* icone = new QLabel;
        icone->setObjectName(QStringLiteral("Icone"));
        icone->setPixmap(d.style()->standardIcon(sp).pixmap(32, 32));
        icone->setAlignment(Qt::AlignTop);
        haut->addWidget(icone);
    }
    auto* texte = new QLabel;
    texte->setObjectName(QStringLiteral("lbl"));
    texte->setTextFormat(Qt::PlainText);
    QString t = b.texte;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    texte->setText(t);
    if (texte->sizeHint().width() > kLargeurTexte) {
        texte->setWordWrap(true);
        texte->setFixedWidth(kLargeurTexte);
    }
    haut->addWidget(texte, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    QStringList legendes = b.boutons;
    if (legendes.isEmpty()) legendes << QStringLiteral("&Ok");
    for (int i = 0; i < legendes.size(); ++i) {
        auto* bouton = new QPushButton(legendes[i]);
        bouton->setObjectName(QStringLiteral("cmd%1").arg(i));
        bouton->setAutoDefault(false);
        QObject::connect(bouton, &QPushButton::clicked, &d, [&d, i] {
            d.choix = i + 1;
            d.accept();
        });
        d.boutons.append(bouton);
        bas->addWidget(bouton);
    }
    if (b.aide != 0) {
        auto* aide = new QPushButton(QStringLiteral("Aide"));
        aide->setAutoDefault(false);
        const int id = b.aide;
        auto ouvre = b.ouvreAide;
        QObject::connect(aide, &QPushButton::clicked, &d, [ouvre, id] {
            if (ouvre) ouvre(id);
        });
        bas->addWidget(aide);
    }
    bas->addStretch();
    d.echap = b.echap < legendes.size() ? b.echap : -1;
    if (b.defaut >= 0 && b.defaut < legendes.size()) {
        d.boutons[b.defaut]->setDefault(true);
        d.boutons[b.defaut]->setFocus();
    }
    auto* tout = new QVBoxLayout(&d);
    tout->addLayout(haut);
    tout->addLayout(bas);
    d.setLayout(tout);
    d.exec();
    return d.choix;
}

} // namespace forms
