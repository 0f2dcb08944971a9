#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// Read-only access to the variables of a netCDF file (the format the installed
// coastline and country data come in). Every read is checked: a missing
// variable or a damaged file gives an empty result, never a crash.
class NetcdfFile {
public:
    explicit NetcdfFile(const QString& path);
    ~NetcdfFile();
    NetcdfFile(const NetcdfFile&) = delete;
    NetcdfFile& operator=(const NetcdfFile&) = delete;

    bool isOpen() const { return id_ >= 0; }
    QStringList variableNames() const;
    // values converted to the type asked for; empty when absent or unreadable
    std::vector<std::uint16_t> readUnsigned16(const QString& variable) const;
    std::vector<std::int32_t> readInt32(const QString& variable) const;
    std::optional<double> attribute(const QString& variable, const QString& name) const;

private:
    int variable(const QString& name) const;
    std::size_t length(int var) const;
    int id_ = -1;
};
