#include "ui/DialogoComun.h"
#include "ui/Pasos.h"
#include "ui/VentanasProceso.h"
#include "MensajesDePrueba.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>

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
