/*
 * Checks the shared file chooser at two levels. The fixture's tests swap the operator's choice for
 * a callback that records each request and returns a prepared answer, so titles, filters, the step
 * log and the remembered name can be compared with no dialog open. The DialogoReal tests load Qt's
 * Spanish translation and read the texts off live Qt dialogs. The chooser is one instance shared
 * by all of them, so the callback has to be gone before a real dialog is asked for.
 */
#include "ui/DialogoComun.h"
#include "ui/Pasos.h"
#include "ui/TraduccionQt.h"
#include "ui/VentanasProceso.h"
#include "MensajesDePrueba.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeView>

using namespace norvane;
using namespace norvane::ui;

namespace {

class DialogoImportar : public ::testing::Test
{
protected:
    // The callback reads respuesta when the chooser is called, not here, so a test can change the
    // answer between two calls.
    void SetUp() override
    {
        DialogoComun::instancia().fijarEleccion([this](const PeticionAbrir &p) {
            peticiones << p;
            return respuesta;
        });
    }
    // The callback holds this fixture's pointer and the chooser outlives the fixture; left in
    // place, a later call would reach a destroyed object.
    void TearDown() override { DialogoComun::instancia().fijarEleccion({}); }

    QMdiArea area;
    prueba::MensajesDePrueba mensajes;
    // Built from area and mensajes, so it must stay declared after both: members are built in this
    // order and destroyed in reverse.
    VentanasProceso ventanas{&area, mensajes};
    QList<PeticionAbrir> peticiones;
    // An empty list stands for a cancelled choice.
    QStringList respuesta;
};

} // namespace

// The chooser of a load prepares the step and process windows and logs its
// steps; the file it returns is remembered by the shared dialog.
TEST_F(DialogoImportar, EligeConLasVentanasDelCargue)
{
    respuesta = {QStringLiteral("/envios/ips/CT000123.txt")};
    EXPECT_EQ(SeleccionaArchivoImportar(ventanas, QStringLiteral("RIPS "), QStringLiteral("CT"), false,
                                        QStringLiteral("/datos/norvane")),
              QStringLiteral("/envios/ips/CT000123.txt"));
    // Stops the test here, since the next line indexes the first request.
    ASSERT_EQ(peticiones.size(), 1);
    const PeticionAbrir &p = peticiones[0];
    EXPECT_EQ(p.titulo, QStringLiteral("Importar Archivo RIPS "));
    // The kind "RIPS " brings its own trailing blank, hence two blanks before the parenthesis; the
    // prefix CT becomes the pattern CT*.txt.
    EXPECT_EQ(p.filtros, (QStringList{QStringLiteral("Todos los archivos (*.*)"), QStringLiteral("Texto RIPS  (CT*.txt)"),
                                      QStringLiteral("Datos RIPS  (CT*.dat CT*.lst)"), QStringLiteral("Texto (*.txt)")}));
    EXPECT_EQ(p.filtroInicial, 1);
    EXPECT_EQ(p.carpetaInicial, QStringLiteral("/datos/norvane"));
    EXPECT_FALSE(p.multiple);
    EXPECT_EQ(ventanas.pasos()->rtbPaso->toPlainText(),
              QStringLiteral("\nSecuencia de Pasos para Importación\n   Selección de Nombre de Archivo\n   Abriendo Archivo"));
    EXPECT_EQ(ventanas.pasos()->lblProceso->text(), QStringLiteral("Aplicación de Importación de Datos"));
    EXPECT_EQ(DialogoComun::instancia().nombreArchivo(), QStringLiteral("/envios/ips/CT000123.txt"));

    // Cancelled: no file and no "Abriendo Archivo".
    respuesta.clear();
    EXPECT_TRUE(SeleccionaArchivoImportar(ventanas, QStringLiteral("RIPS "), QStringLiteral("CT"), false,
                                          QStringLiteral("/datos/norvane"))
                    .isEmpty());
    // The first call left "Abriendo Archivo" in this same log, so its absence also shows that a
    // new choice starts the log afresh.
    EXPECT_FALSE(ventanas.pasos()->rtbPaso->toPlainText().contains(QStringLiteral("Abriendo")));
}

// A chooser that wants no step windows (the reception's pre-validation)
// leaves them alone.
TEST_F(DialogoImportar, ConsultaSinVentanas)
{
    respuesta = {QStringLiteral("/envios/CT000001.txt")};
    EXPECT_EQ(SeleccionaArchivoImportar(ventanas, QStringLiteral("Pre-Validación de Rips"), QStringLiteral("CT"),
                                        true, QStringLiteral("/datos")),
              QStringLiteral("/envios/CT000001.txt"));
    // This kind has no trailing blank, so a single one precedes the parenthesis. value() gives an
    // empty text instead of failing on a missing entry.
    EXPECT_EQ(peticiones.value(0).filtros.value(1), QStringLiteral("Texto Pre-Validación de Rips (CT*.txt)"));
    EXPECT_FALSE(ventanas.pasosAbierta());
    EXPECT_FALSE(ventanas.procesoAbierta());
}

// The real dialog, as the operator sees it: Qt's own texts in Spanish, and
// the import chooser open on the control files of the kind even though Qt
// folds the double blank of that entry's caption.
TEST(DialogoReal, ElSelectorAbreEnEspanolSobreLosArchivosDeControl)
{
    ASSERT_TRUE(CargarTraduccionQt(*QCoreApplication::instance()))
        << "falta la traducción de Qt (paquete qt6-translations-l10n)";
    QTemporaryDir dir;
    QString filtro;
    QStringList botones;
    // Queued before abrir(), which blocks until the dialog closes: the timer fires inside the
    // dialog's own event loop, reads its texts and rejects it, and that lets abrir() return an
    // empty list.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        filtro = d->selectedNameFilter();
        for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
            botones << b->text();
        d->reject();
    });
    PeticionAbrir p;
    p.titulo = QStringLiteral("Importar Archivo RIPS ");
    p.filtros = FiltrosImportar(QStringLiteral("RIPS "), QStringLiteral("CT"));
    p.filtroInicial = 1;
    p.carpetaInicial = dir.path();
    EXPECT_TRUE(DialogoComun::instancia().abrir(p).isEmpty());
    // simplified() folds runs of blanks, so the check holds whether the caption keeps one or two.
    EXPECT_EQ(filtro.simplified(), QStringLiteral("Texto RIPS (CT*.txt)"));
    EXPECT_TRUE(botones.contains(QStringLiteral("Cancelar"))) << botones.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(botones.contains(QStringLiteral("&Abrir")) || botones.contains(QStringLiteral("Abrir")))
        << botones.join(QLatin1Char('|')).toStdString();
}

// What Qt's Spanish file leaves in English: the type of a folder in every
// file dialog, and the double-sided options of the print dialog.
TEST(DialogoReal, NingunaPalabraEnInglesEnArchivosEImpresion)
{
    ASSERT_TRUE(CargarTraduccionQt(*QCoreApplication::instance()));
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Envios")));
    QFileDialog archivos(nullptr, QStringLiteral("Abrir"), dir.path());
    // A native dialog would have no Qt child widgets to search.
    archivos.setOption(QFileDialog::DontUseNativeDialog);
    archivos.setViewMode(QFileDialog::Detail);
    archivos.show();
    auto *vista = archivos.findChild<QTreeView *>();
    ASSERT_NE(vista, nullptr);
    QModelIndex carpeta;
    // The folder model reads the disk in a thread of its own.
    QElapsedTimer reloj;
    reloj.start();
    // Rows reach the view only while events are processed, so each turn handles them for up to 50
    // ms and looks again; after 10 s the index is still invalid and the assertion below fails.
    while (!carpeta.isValid() && reloj.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const QModelIndex raiz = vista->rootIndex();
        // The name is matched in column 0, but the index kept is column 2 of that row, the type:
        // for "Envios" it reads "Carpeta".
        for (int f = 0; f < vista->model()->rowCount(raiz); ++f)
            if (vista->model()->index(f, 0, raiz).data().toString() == QLatin1String("Envios"))
                carpeta = vista->model()->index(f, 2, raiz);
    }
    ASSERT_TRUE(carpeta.isValid());
    EXPECT_EQ(carpeta.data().toString(), QStringLiteral("Carpeta"));

    QPrinter impresora;
    QPrintDialog impresion(&impresora);
    QStringList textos;
    // The dialog is never shown; its child widgets exist once it is built. Each kind keeps its
    // text under a different accessor, hence the casts.
    for (QObject *o : impresion.findChildren<QObject *>()) {
        if (auto *b = qobject_cast<QAbstractButton *>(o))
            textos << b->text();
        else if (auto *l = qobject_cast<QLabel *>(o))
            textos << l->text();
        else if (auto *c = qobject_cast<QComboBox *>(o))
            for (int i = 0; i < c->count(); ++i)
                textos << c->itemText(i);
        else if (auto *g = qobject_cast<QGroupBox *>(o))
            textos << g->title();
    }
    // contains() compares whole entries, so "Off" does not match a longer text that includes it.
    for (const char *ingles : {"Double Sided Printing", "Long side binding", "Short side binding", "Pages", "Off"})
        EXPECT_FALSE(textos.contains(QLatin1String(ingles))) << ingles;
    // Also proves that texts were gathered, as an empty list would pass the loop above.
    EXPECT_TRUE(textos.contains(QStringLiteral("Impresión a doble cara"))) << textos.join(u'|').toStdString();
}
