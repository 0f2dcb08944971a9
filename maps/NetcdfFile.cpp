/*
 * Holds one netCDF handle, opened read-only by the constructor and closed by the destructor; id_
 * stays -1 if opening fails, and every read then comes back empty. A read goes from name to
 * variable id, to an element count that is the product of its dimension lengths, to a vector of
 * that size filled by one library call. A failed read gives an empty vector or nullopt.
 */
#include "maps/NetcdfFile.h"

#include <netcdf.h>

NetcdfFile::NetcdfFile(const QString& path) {
    int id = -1;
    if (nc_open(path.toLocal8Bit().constData(), NC_NOWRITE, &id) == NC_NOERR)
        id_ = id;
}

NetcdfFile::~NetcdfFile() {
    if (id_ >= 0)
        nc_close(id_);
}

QStringList NetcdfFile::variableNames() const {
    QStringList names;
    int n = 0;
    if (id_ < 0 || nc_inq_nvars(id_, &n) != NC_NOERR)
        return names;
    char name[NC_MAX_NAME + 1];
    for (int v = 0; v < n; ++v)
        if (nc_inq_varname(id_, v, name) == NC_NOERR)
            names << QString::fromLatin1(name);
    return names;
}

int NetcdfFile::variable(const QString& name) const {
    int var = -1;
    if (id_ < 0 || nc_inq_varid(id_, name.toLatin1().constData(), &var) != NC_NOERR)
        return -1;
    return var;
}

// Expects a valid id_ and var, as it is only reached after variable() succeeded; a variable with
// no dimensions counts 1 element, and any zero-length dimension gives 0.
std::size_t NetcdfFile::length(int var) const {
    int ndims = 0;
    // The upper bound keeps the dimension ids within dims.
    if (nc_inq_varndims(id_, var, &ndims) != NC_NOERR || ndims < 0 || ndims > NC_MAX_VAR_DIMS)
        return 0;
    int dims[NC_MAX_VAR_DIMS];
    if (nc_inq_vardimid(id_, var, dims) != NC_NOERR)
        return 0;
    std::size_t total = 1;
    for (int d = 0; d < ndims; ++d) {
        std::size_t len = 0;
        if (nc_inq_dimlen(id_, dims[d], &len) != NC_NOERR)
            return 0;
        total *= len;
    }
    return total;
}

std::vector<std::uint16_t> NetcdfFile::readUnsigned16(const QString& name) const {
    const int var = variable(name);
    if (var < 0)
        return {};
    std::vector<std::uint16_t> values(length(var));
    // shorts stored signed are read bit for bit: the data counts 0..65535
    nc_type type = NC_NAT;
    // If this query fails, type stays NC_NAT and the unsigned read is tried.
    nc_inq_vartype(id_, var, &type);
    int rc;
    if (type == NC_SHORT)
        rc = nc_get_var_short(id_, var, reinterpret_cast<short*>(values.data()));
    else
        rc = nc_get_var_ushort(id_, var, values.data());
    if (rc != NC_NOERR)
        return {};
    return values;
}

std::vector<std::int32_t> NetcdfFile::readInt32(const QString& name) const {
    const int var = variable(name);
    if (var < 0)
        return {};
    std::vector<std::int32_t> values(length(var));
    if (nc_get_var_int(id_, var, values.data()) != NC_NOERR)
        return {};
    return values;
}

std::optional<double> NetcdfFile::attribute(const QString& name, const QString& attr) const {
    const int var = variable(name);
    double value = 0;
    if (var < 0 || nc_get_att_double(id_, var, attr.toLatin1().constData(), &value) != NC_NOERR)
        return std::nullopt;
    return value;
}
