#pragma once
// FrmDclMessage, the HTML message window of the triggers: the page of its logic (MessageHtml)
// drawn by a QTextBrowser, `WebBrowser1`, 40 twips inside each edge. The page's form fields are
// Qt fields laid over the places the page keeps for them, their values in step with the page's
// elements both ways; links, submit buttons and the window's close box go to the logic. No
// script of the page runs; a "JAVASCRIPT:" link does nothing.

#include "platform/forms/fenetre.h"
#include "platform/xml/document.h"
#include "triggers/messagehtml.h"

#include <QList>
#include <QPointer>

class QTextBrowser;
class QWidget;

namespace declencheurs {

class NavigateurMessage;

class FrmDclMessage : public forms::Form, public VueMessage
{
public:
    FrmDclMessage();
    ~FrmDclMessage() override;

    // Shows the logic's page modally under its title, at its size (pixels turned into twips),
    // centred, and returns once the window has closed.
    void ShowHTML(MessageHtml& logique);

    QTextBrowser* WebBrowser1() const;
    // The Qt field drawn for the page's element of that name or id (the first), or null.
    QWidget* champ(const QString& nomOuId) const;
    // The page drawn again now, rather than once control returns to the events.
    void dessine();

    void PageModifiee() override;
    void Ferme() override;
    void Defile(const QString& ancre) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

private:
    struct Champ
    {
        qorxml::Element element;
        QPointer<QWidget> widget;
    };
    void creeChamp(const qorxml::Element& element, qorxml::Element copie, int numero);
    void placeChamps();
    void lienClique(const QUrl& lien);
    void videChamps();

    MessageHtml* m_logique = nullptr;
    NavigateurMessage* m_navigateur = nullptr;
    QList<Champ> m_champs;
    bool m_dessinPrevu = false;
};

// The window behind the host's ShowHTMLMessage.
void enregistreFenetreMessage();

} // namespace declencheurs
