# One precompiled header of the standard and Qt headers, built once and reused by
# every target (same flags everywhere: position-independent code, C++20).

set(QUARVEL_PCH_HEADERS
    <algorithm> <cstdint> <functional> <map> <memory> <optional> <string>
    <utility> <vector>
    <QtCore/QByteArray> <QtCore/QDebug> <QtCore/QHash> <QtCore/QList>
    <QtCore/QMap> <QtCore/QObject> <QtCore/QSettings> <QtCore/QString>
    <QtCore/QStringList> <QtCore/QVariant>
    <QtGui/QIcon> <QtGui/QPainter>
    <QtWidgets/QWidget>)

add_library(quarvel_pch OBJECT "${CMAKE_CURRENT_LIST_DIR}/quarvel_pch.cpp")
target_link_libraries(quarvel_pch PRIVATE Qt6::Widgets)
target_compile_options(quarvel_pch PRIVATE ${QUARVEL_WARNINGS})
target_compile_definitions(quarvel_pch PRIVATE
    QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER QT_NO_CAST_FROM_BYTEARRAY)
target_precompile_headers(quarvel_pch PRIVATE ${QUARVEL_PCH_HEADERS})
set_target_properties(quarvel_pch PROPERTIES AUTOMOC OFF)

function(quarvel_use_pch target)
    target_precompile_headers(${target} REUSE_FROM quarvel_pch)
endfunction()
