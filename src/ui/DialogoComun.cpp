#include "ui/DialogoComun.h"

#include "ui/VentanasProceso.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace norvane::ui {

DialogoComun &DialogoComun::instancia()
{
    static DialogoComun d;
    return d;
}

QStringList DialogoComun::abrir(const PeticionAbrir &peticion, QWidget *parent)
{
    if (!peticion.carpetaInicial.isEmpty())
        m_carpetaInicial = peticion.carpetaInicial;
    QStringList elegidos;
    if (m_eleccion) {
        elegidos = m_eleccion(peticion);
    } else {
        QFileDialog d(parent, peticion.titulo, m_carpetaInicial);
        d.setObjectName(QStringLiteral("dlgCommonDialog"));
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(peticion.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        d.setOption(QFileDialog::ReadOnly);
        d.setNameFilters(peticion.filtros);
        if (peticion.filtroInicial >= 0 && peticion.filtroInicial < peticion.filtros.size())
            d.selectNameFilter(peticion.filtros.at(peticion.filtroInicial));
        if (d.exec() == QDialog::Accepted)
            elegidos = d.selectedFiles();
    }
    elegidos.removeAll(QString());
    if (!elegidos.isEmpty())
        m_nombreArchivo = QDir::cleanPath(QFileInfo(elegidos.last()).absoluteFilePath());
    for (QString &e : elegidos)
        e = QDir::cleanPath(QFileInfo(e).absoluteFilePath());
    return elegidos;
}

QStringList FiltrosImportar(const QString &aplicacion, const QString &tipoArchivo)
{
    return {QStringLiteral("Todos los archivos (*.*)"),
            QStringLiteral("Texto ") + aplicacion + QStringLiteral(" (") + tipoArchivo + QStringLiteral("*.txt)"),
            QStringLiteral("Datos ") + aplicacion + QStringLiteral(" (") + tipoArchivo + QStringLiteral("*.dat ") +
                tipoArchivo + QStringLiteral("*.lst)"),
            QStringLiteral("Texto (*.txt)")};
}

QString SeleccionaArchivoImportar(VentanasProceso &ventanas, const QString &aplicacion, const QString &tipoArchivo,
                                  bool consulta, const QString &carpetaPrograma, QWidget *parent)
{
    if (!consulta) {
        ventanas.reiniciar();
        ventanas.mostrar();
        ventanas.fijarTitulo(QStringLiteral("Aplicación de Importación de Datos"));
        ventanas.lineaPaso(QStringLiteral("Secuencia de Pasos para Importación"));
        ventanas.lineaPaso(QStringLiteral("   Selección de Nombre de Archivo"));
    }
    PeticionAbrir p;
    p.titulo = QStringLiteral("Importar Archivo ") + aplicacion;
    p.filtros = FiltrosImportar(aplicacion, tipoArchivo);
    p.filtroInicial = 1;
    p.carpetaInicial = carpetaPrograma;
    const QStringList elegidos = DialogoComun::instancia().abrir(p, parent);
    if (elegidos.isEmpty())
        return {};
    if (!consulta)
        ventanas.lineaPaso(QStringLiteral("   Abriendo Archivo"));
    return elegidos.first();
}

} // namespace norvane::ui
