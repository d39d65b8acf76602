#pragma once
// Rich text on the screen: a rich-text document shown and edited in a QTextDocument, and the
// rich-text box of the windows (RichTextBox) that holds one. The conversions keep what the
// rich-text document holds (fonts, sizes, bold, italic, underline, strike-out, colours,
// alignment, indents, bullets): a document taken to the screen and back is the same document.
//
//     rtf::RichTextBox TxtMemo { this, QStringLiteral("TxtMemo") };
//     TxtMemo.TextRTF(valeur); ... valeur = TxtMemo.TextRTF();

#include "platform/forms/controle.h"
#include "platform/rtf/rtf.h"

class QTextDocument;
class QTextEdit;

namespace rtf {

// Replaces the content of `qt` by the document.
void VersQTextDocument(const Document& document, QTextDocument& qt);
// The document that `qt` holds.
Document DepuisQTextDocument(const QTextDocument& qt);

// A rich-text box: its content read and written as rich text (TextRTF) or plain text (Text).
class RichTextBox : public forms::Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("RichTextBox"); }

    // The content as rich text; a text that is not rich text is shown as plain text.
    QString TextRTF() const;
    void TextRTF(const QString& v);
    // The plain text, paragraphs separated by CR LF.
    QString Text() const;
    void Text(const QString& v);
    bool Locked() const { return m_locked; }
    void Locked(bool v);
    // The indent of a bullet paragraph and of one indent step, in twips.
    int BulletIndent() const { return m_retraitPuce; }
    void BulletIndent(int twips) { m_retraitPuce = twips; }
    int RightMargin() const { return m_margeDroite; }
    void RightMargin(int twips) { m_margeDroite = twips; }

    QTextEdit* editeur() const;
    QString texteVisible() const override { return Text(); }

    forms::Evenement<> Change;
    forms::Evenement<> SelChange;

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void connecte() override;

private:
    bool m_locked = false;
    int m_retraitPuce = 360;
    int m_margeDroite = 0;
};

} // namespace rtf
