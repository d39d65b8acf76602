#pragma once
// frmVisu, "Impression": the preview of an edition. The engine records every page into the page
// file and tells the window when a page is complete (FROMQORIMPR 1, 6, 4); the window draws one
// page at a time by replaying its records into a picture at the chosen zoom, so that memory
// holds one page whatever the edition's length. It stays open once the job has ended; closing it
// stops a job still running, and its page file and printer go once the job has really ended.

#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/qormessage.h"

#include <QImage>
#include <QPointer>

class QRubberBand;

namespace print {

class frmVisu : public forms::Form
{
public:
    frmVisu();
    ~frmVisu() override;

    forms::Panel panHaut { this, QStringLiteral("panHaut") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::ControlArray<forms::Label> label { this, QStringLiteral("label") };
    forms::PictureBox PicVisu { this, QStringLiteral("PicVisu") };
    forms::VScrollBar VScroll { this, QStringLiteral("VScroll") };
    forms::HScrollBar HScroll { this, QStringLiteral("HScroll") };
    forms::Panel panBasDroite { this, QStringLiteral("panBasDroite") };
    // The mouse wheel over the page.
    qorctl::QorMessage QorMsg { this, QStringLiteral("QorMsg") };

    // The line-type settings of the record being drawn.
    void GetParamsBlocConfig(bool& style, long& fond, long& texte) const;
    // 0 first page, 1 previous, 2 next, 3 last, 4 smaller zoom, 5 greater, 6 close, 7 print the
    // page, 8 copy to the clipboard, 9 whole page, 10 print the document, 11 save it, 12 export,
    // 13 printer choice.
    void Bouton_Click(int Index);
    // From the engine: 1 a copy starts, 6 a page is complete, 4 the edition is finished.
    void FROMQORIMPR(int code);
    int GetPageCourante() const { return PageCourante; }
    void FinForm();

    // The window's state, read by tests and by the engine's replay.
    int PageCourante = 0;
    int NbPages = 0;
    bool GenerationTerminee = true;
    qint64 PositionPage = 1;
    double Zoom = 1;
    double ZoomX = 1;
    QList<double> NiveauxZoom;
    double ZoomMemorise = 0;
    // The selection in picture pixels; none while empty.
    QRect Selection;
    // The picture of the page shown (what the clipboard copy takes).
    const QImage& ImagePage() const { return m_image; }

    // An item of the export menu ("ID_PDF", "ID_TEXT", "ID_EXCEL", "ID_XML") carried out.
    void Exporte(const QString& cle);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_DblClick() override;
    void Form_MouseDown(int Button, int Shift, double X, double Y) override;
    void Form_MouseMove(int Button, int Shift, double X, double Y) override;
    void Form_MouseUp(int Button, int Shift, double X, double Y) override;

private:
    void AffichePage(bool nouveauxNiveaux);
    void ActualiseBoutons();
    void placeImage();
    void changePage(qint64 position, int page);
    void imprimePageCourante();
    void documentEntier(int Index);
    // The edition produced again on another output once the preview has closed: by the engine
    // when it may replay it, else by its owner (code 11).
    void produitAutreSortie(const QString& genre);
    void menuExport();
    void copiePressePapiers();
    void debutSelection(double x, double y);
    void suiteSelection(double x, double y);
    void finSelection(double x, double y);

    QImage m_image;
    QPointer<QRubberBand> m_bande;
    QPoint m_origine;
    bool m_selectionEnCours = false;
    bool m_pleinePage = false;
    bool m_guardeBarres = false;
    bool m_dansAffichage = false;
};

// The engine's side of the preview: the page file opened at code 1, the window loaded and
// told the codes. What is released when the window goes is kept until the job has ended.
void ApercuImpression(int code);
// The preview window when loaded, else null.
frmVisu* ApercuOuvert();

} // namespace print
