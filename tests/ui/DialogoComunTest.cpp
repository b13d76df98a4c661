#include "ui/DialogoComun.h"
#include "ui/Pasos.h"
#include "ui/TraduccionQt.h"
#include "ui/VentanasProceso.h"
#include "MensajesDePrueba.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

using namespace norvane;
using namespace norvane::ui;

namespace {

class DialogoImportar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DialogoComun::instancia().fijarEleccion([this](const PeticionAbrir &p) {
            peticiones << p;
            return respuesta;
        });
    }
    void TearDown() override { DialogoComun::instancia().fijarEleccion({}); }

    QMdiArea area;
    prueba::MensajesDePrueba mensajes;
    VentanasProceso ventanas{&area, mensajes};
    QList<PeticionAbrir> peticiones;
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
    ASSERT_EQ(peticiones.size(), 1);
    const PeticionAbrir &p = peticiones[0];
    EXPECT_EQ(p.titulo, QStringLiteral("Importar Archivo RIPS "));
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
    EXPECT_EQ(filtro.simplified(), QStringLiteral("Texto RIPS (CT*.txt)"));
    EXPECT_TRUE(botones.contains(QStringLiteral("Cancelar"))) << botones.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(botones.contains(QStringLiteral("&Abrir")) || botones.contains(QStringLiteral("Abrir")))
        << botones.join(QLatin1Char('|')).toStdString();
}
