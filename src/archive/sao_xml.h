// fof2db — GPL-3.0-or-later
// SAO-XML 5 records of the Digisondes (Galkin et al. 2008, AIP Conf. Proc. 974;
// the SAOXML 5.0 format document of the University of Massachusetts
// Lowell), read with expat:
//   <SAORecordList>
//     <SAORecord StartTimeUTC="2020-03-01 -061 12:00:00.000" URSICode="AT138"
//                StationName="Athens" GeoLatitude="38.0" GeoLongitude="23.5" …>
//       <CharacteristicList>
//         <URSI ID="00" Val="6.450" Name="foF2" Units="MHz" QL="/" DL="/"/> …
// A file may hold one record or many, under SAORecordList or as a bare
// SAORecord root. The values are in their Units; a characteristic is found by
// its URSI code, else by its name (h`F is h'F). A file without an encoding
// declaration is read as UTF-8 when it is UTF-8, else as Latin-1.
#pragma once
#include "archive_file.h"
#include "csv_listing.h"
#include "hour_sampler.h"

#include <optional>
#include <string>

namespace fof2 {

// Reads every record of one file: each characteristic the database holds by the
// listing rule (hour_sampler.h). A value with a qualifying letter (QL) is a bound
// or doubtful, kept with keepQualified. The station is the records'; another
// station in a later record is a Fof2Error. XML that is not well formed refuses
// the rest of the file with its line; a record without a time or station, itself.
void ReadSaoXml(const LineSource& lines, const std::string& file, bool keepQualified, HourSampler& sampler,
                std::optional<ListedStation>& station, ReadLog& log);

} // namespace fof2
