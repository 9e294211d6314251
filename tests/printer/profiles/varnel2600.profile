# Simulated Varnel 2600: a colour multifunction printer with scanner, copier,
# fax unit, hard disk, high-capacity feeder, finisher with stapler, punch and
# booklet maker, mailbox and offset catch tray.  The format is described in
# printerprofile.py.  Tests take their expected values from this file.

model       Varnel 2600
# The supported prefix followed by a further sub-identifier.
sysObjectID 1.3.6.1.4.1.119.1.40.297.93.1.38.19.3.1
sysName     VARNEL2600-3F-EAST

# ---------------------------------------------------------------- Host Resources

# hrMemorySize in KBytes: not a multiple of 1024 (1023.5 MBytes).
scalar 1.3.6.1.2.1.25.2.2.0 integer 1048064

# hrStorageEntry: index, type, descr, allocation units, size, used, failures.
# Row 4 has a type outside hrStorageTypes 1 to 8 (flash memory).
table hrStorage 1.3.6.1.2.1.25.2.3.1
  columns 1:integer 2:object_id 3:octet_str 4:integer 5:integer 6:integer 7:counter
  row 1  1 1.3.6.1.2.1.25.2.1.2 "Main Memory"      1024 1048064  412330 0
  row 2  2 1.3.6.1.2.1.25.2.1.4 "Hard Disk (HDD0)" 4096 39062500 8123456 0
  row 3  3 1.3.6.1.2.1.25.2.1.8 "RAM Disk"         1024 65536    2048    0
  row 4  4 1.3.6.1.2.1.25.2.1.9 "Flash ROM"        512  262144   250000  3
end

# hrDeviceEntry: index, type, descr, id, status, errors.
# Status: 2 running, 3 warning, 5 down.  Row 10 carries the controller ROM
# version; row 105 (mailbox) is running; row 140 has a device type that the
# readers do not know.  Absent on purpose: 128, 129, 133, 135, 136, 163, 167, 169.
table hrDevice 1.3.6.1.2.1.25.3.2.1
  columns 1:integer 2:object_id 3:octet_str 4:object_id 5:integer 6:counter
  row 1    1   1.3.6.1.2.1.25.3.1.5       "Varnel 2600 Print Engine"                              0.0 3 0
  row 3    3   1.3.6.1.2.1.25.3.1.6       "RAM Disk"                                              0.0 2 0
  row 4    4   1.3.6.1.2.1.25.3.1.4       "Ethernet 1000BASE-T"                                   0.0 2 0
  row 10   10  1.3.6.1.2.1.25.3.1.3       "Printer Controller v2.14.7 - Processor ARM Cortex-A53" 0.0 2 0
  row 11   11  1.3.6.1.2.1.25.3.1.6       "Hard Disk 160 GB"                                      0.0 2 0
  row 102  102 1.3.6.1.4.1.253.8.52.2.102 "Colour Scanner"                                        0.0 2 0
  row 103  103 1.3.6.1.4.1.253.8.52.2.103 "Copier"                                                0.0 2 0
  row 104  104 1.3.6.1.4.1.253.8.52.2.104 "Fax Unit (G3/G4)"                                      0.0 2 0
  row 105  105 1.3.6.1.4.1.253.8.52.2.105 "Mailbox Unit (4 bins)"                                 0.0 2 0
  row 107  107 1.3.6.1.4.1.253.8.52.2.107 "High Capacity Feeder"                                  0.0 2 0
  row 121  121 1.3.6.1.4.1.253.8.52.2.151 "Finisher Stapler"                                      0.0 2 0
  row 122  122 1.3.6.1.4.1.253.8.52.2.152 "Finisher Punch (2 holes)"                              0.0 3 1
  row 124  124 1.3.6.1.4.1.253.8.52.2.153 "Booklet Maker"                                         0.0 2 0
  row 132  132 1.3.6.1.4.1.253.8.52.2.201 "Offset Catch Tray"                                     0.0 2 0
  row 140  140 1.3.6.1.4.1.253.8.52.2.110 "Card Reader"                                           0.0 5 2
  row 175  175 1.3.6.1.4.1.253.8.52.2.202 "Finisher B2"                                           0.0 2 0
end

# hrPrinterEntry of device 1: printing; detected errors lowPaper, lowToner,
# noToner (first octet B0) and outputNearFull (second octet 10).
table hrPrinter 1.3.6.1.2.1.25.3.5.1
  columns 1:integer 2:hex_str
  row 1  4 B010
end

# ---------------------------------------------------------------- Printer MIB

# prtGeneralEntry: config changes, current localization, reset, printer name, serial.
table prtGeneral 1.3.6.1.2.1.43.5.1.1
  columns 1:counter 2:integer 3:integer 16:octet_str 17:octet_str
  row 1  12 2 3 "Varnel 2600" "VN26-0042117"
end

# prtLocalizationEntry: language, country, character set (IANA: 3 US-ASCII,
# 4 ISO-8859-1, 17 Shift_JIS).  The current localization is row 1.2.
table prtLocalization 1.3.6.1.2.1.43.7.1.1
  columns 2:octet_str 3:octet_str 4:integer
  row 1.1  "en" "US" 3
  row 1.2  "fr" "FR" 4
  row 1.3  "ja" "JP" 17
end

# prtInputEntry, columns 1 to 23: index, type, dimension unit, declared feed
# and cross-feed dimensions, chosen feed and cross-feed dimensions, capacity
# unit, maximum capacity, current level, status, media name, name, vendor,
# model, version, serial, description, security, media weight, media type,
# media colour, media form parts.
# Type: 3 removable tray, 4 non-removable tray, 5 manual.  Units: 3 1/10000
# inch, 4 micrometres, 8 sheets.  Levels: -3 some paper left, -2 unknown.
#   1.1 A4 short edge first, half full       1.2 A3 long edge first, 1 sheet left
#   1.3 JIS B5, level unknown, long texts     1.4 Letter in inch units
#   1.5 DL envelopes within tolerance, empty  1.6 manual feed, unknown size, full
table prtInput 1.3.6.1.2.1.43.8.2.1
  columns 1:integer 2:integer 3:integer 4:integer 5:integer 6:integer 7:integer 8:integer 9:integer 10:integer 11:integer 12:octet_str 13:octet_str 14:octet_str 15:octet_str 16:octet_str 17:octet_str 18:octet_str 19:integer 20:integer 21:octet_str 22:octet_str 23:integer
  row 1.1  1 3 4 210000 297000 210000 297000 8 550  275 0  "A4 Plain" "Tray 1" "Varnel" "PF-2600" "1.0" "T1-0001" "Tray 1 (550 sheets)" 5 80 "stationery" "white" 1
  row 1.2  2 3 4 297000 420000 420000 297000 8 550  1   16 "A3 Plain" "Tray 2" "Varnel" "PF-2600" "1.0" "T2-0001" "Tray 2 (550 sheets)" 5 80 "stationery" "white" 1
  row 1.3  3 4 4 257000 182000 257000 182000 8 2000 -3  0  "B5 (JIS) recycled 64 g/m2, post-consumer fibre, loaded for draft works" "Tray 3 (HCF)" "Varnel" "HF-2600" "2.1" "HC-7730" "Tray 3: high-capacity feeder below the main unit, 2000 sheets of 64 to 105 g/m2 paper. The size is set by the guides inside the feeder and read back by the sensors at the rear wall. Load the stack with the print side up and fan it first; never load paper above the fill mark on the rear guide plates." 5 64 "stationery-recycled (64 to 75 g/m2, post-consumer fibre, draft output)" "white" 1
  row 1.4  4 3 3 110000 85000  110000 85000  3 20000 10000 0 "Letter Plain" "Tray 4" "Varnel" "PF-2600" "1.0" "T4-0001" "Tray 4 (inch units)" 5 75 "stationery" "white" 1
  row 1.5  5 3 4 220000 110000 220000 110500 8 75   0   0  "DL Envelope" "Envelope Feeder" "Varnel" "EF-2600" "1.2" "EF-0311" "Envelope Feeder (75 envelopes)" 5 90 "envelope" "white" 1
  row 1.6  6 5 4 -2     -2     -2     -2     8 50   50  0  "" "Bypass Tray" "Varnel" "" "" "" "Bypass Tray (50 sheets)" 5 0 "stationery-heavyweight" "" 1
end

# prtOutputEntry, columns 1 to 24: index, type, capacity unit, maximum
# capacity, remaining capacity, status, name, vendor, model, version, serial,
# description, security, dimension unit, maximum feed and cross-feed, minimum
# feed and cross-feed, stacking order, delivery orientation, bursting,
# decollating, collation, offset stacking (3 on, 4 off, 5 not present).
# Type: 3 removable bin, 4 fixed bin, 6 mailbox.
table prtOutput 1.3.6.1.2.1.43.9.2.1
  columns 1:integer 2:integer 3:integer 4:integer 5:integer 6:integer 7:octet_str 8:octet_str 9:octet_str 10:octet_str 11:octet_str 12:octet_str 13:integer 14:integer 15:integer 16:integer 17:integer 18:integer 19:integer 20:integer 21:integer 22:integer 23:integer 24:integer
  row 1.1  1 4 8 250  120  0  "Centre Tray"       "Varnel" "" "" "" "Centre output tray, face down"     5 4 457200 320000 148000 100000 4 4 5 5 5 4
  row 1.2  2 3 8 1000 40   16 "Finisher Tray"     "Varnel" "FN-B2" "3.0" "FN-5521" "Finisher main tray, offset stacking" 5 4 457200 320000 148000 100000 4 4 5 5 3 3
  row 1.3  3 6 8 100  100  0  "Mailbox Bin 1"     "Varnel" "MB-26" "1.0" "MB-0118" "Mailbox bin 1"                     5 4 297000 210000 148000 100000 4 4 5 5 5 5
  row 1.4  4 4 8 250  250  0  "Offset Catch Tray" "Varnel" "OC-26" "1.0" "OC-0042" "Offset catch tray"                 5 4 457200 320000 148000 100000 4 4 5 5 5 4
end

# prtMediaPathEntry, columns 1 to 11: index, speed unit (8 sheets per hour),
# size unit, maximum speed, maximum and minimum dimensions, type (3 long-edge
# duplex, 4 short-edge duplex, 5 simplex), description, status.
table prtMediaPath 1.3.6.1.2.1.43.13.4.1
  columns 1:integer 2:integer 3:integer 4:integer 5:integer 6:integer 7:integer 8:integer 9:integer 10:octet_str 11:integer
  row 1.1  1 8 4 1560 457200 320000 148000 100000 5 "Simplex path"            0
  row 1.2  2 8 4 1560 457200 320000 148000 100000 3 "Duplex (long edge)"      0
  row 1.3  3 8 4 1560 457200 320000 148000 100000 4 "Duplex (short edge)"     0
end

# prtMarkerSuppliesEntry, columns 1 to 9: index, marker, colorant, class
# (3 consumed, 4 receptacle), type (3 toner, 4 waste toner, 9 drum),
# description, unit (19 percent, 7 impressions), maximum, level (-3 some left).
# Four toner rows, with a waste toner row among them and a drum row last.
table prtMarkerSupplies 1.3.6.1.2.1.43.11.1.1
  columns 1:integer 2:integer 3:integer 4:integer 5:integer 6:octet_str 7:integer 8:integer 9:integer
  row 1.1  1 1 1 3 3 "Black Toner Cartridge"   19 100    80
  row 1.2  2 1 2 3 3 "Cyan Toner Cartridge"    19 100    15
  row 1.3  3 1 0 4 4 "Waste Toner Container"   19 100    35
  row 1.4  4 1 3 3 3 "Magenta Toner Cartridge" 19 100    0
  row 1.5  5 1 4 3 3 "Yellow Toner Cartridge"  19 100    -3
  row 1.6  6 1 0 3 9 "Drum Unit"               7  150000 98000
end

# prtAlertEntry, columns 1 to 9: index, severity (3 critical, 4 warning),
# training level, group (8 input, 9 output, 11 marker supplies), group index,
# location, code (807 media low, 902 output almost full, 1101 toner empty,
# 1104 toner almost empty), description, time.
table prtAlert 1.3.6.1.2.1.43.18.1.1
  columns 1:integer 2:integer 3:integer 4:integer 5:integer 6:integer 7:integer 8:octet_str 9:timeticks
  row 1.3   3  4 3 8  2 0 807  "Tray 2: paper low"          12000
  row 1.7   7  4 3 11 2 0 1104 "Cyan toner low"             45000
  row 1.12  12 3 3 11 4 0 1101 "Magenta toner empty"        91000
  row 1.14  14 4 3 9  2 0 902  "Finisher tray almost full"  93000
end

# ---------------------------------------------------------------- private objects

# NetWare unit name.
scalar 1.3.6.1.4.1.253.8.64.4.2.1.7.10.19159104 octet_str "VARNEL2600_3F"
# Fax: ISDN G4 kit fitted (1), line switch kit not fitted (0), 200 speed dials.
scalar 1.3.6.1.4.1.253.8.64.4.2.1.5.10.13124141 integer 1
scalar 1.3.6.1.4.1.253.8.64.4.2.1.5.10.13124142 integer 0
scalar 1.3.6.1.4.1.253.8.64.4.2.1.5.10.13124143 integer 200

# Detail settings: paper size group, 8K paper size (-1: not offered here),
# (unused), limited colour print, minimum password length, user prompt.
scalar 1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.1 integer 2
scalar 1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.2 integer -1
scalar 1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.3 integer 0
scalar 1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.4 integer 1
scalar 1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.5 integer 8
scalar 1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.6 integer 1
# Mailbox bin setting.
scalar 1.3.6.1.4.1.253.8.53.13.2.1.6.105.1.1 integer 3
# Booklet maker information.
scalar 1.3.6.1.4.1.253.8.53.13.2.1.8.124.6.1 octet_str "Max Impression = 15"

# Private language of device 1 (current language 3) and the languages with
# their character sets: the private character set is 3.
table privateLanguage 1.3.6.1.4.1.253.8.51.3.1.1
  columns 1:integer 2:octet_str
  row 1  3 "English"
end
table privateCharSet 1.3.6.1.4.1.253.8.51.4.1.1
  columns 2:octet_str 7:integer
  row 1.1  "Japanese" 17
  row 1.2  "French"   4
  row 1.3  "English"  3
end

# Display texts of coded job values: instance job class (101 print, 102 fax),
# code, character set.  English under 3, French under 4.  No text for code
# 29 (a completed poster job) nor for fax code -1.
table displayText 1.3.6.1.4.1.253.8.51.5.1.1
  columns 4:octet_str
  row 101.1.3   "Network (LPR)"
  row 101.1.4   "Reseau (LPR)"
  row 101.2.3   "Network (IPP)"
  row 101.2.4   "Reseau (IPP)"
  row 101.11.3  "Normal print"
  row 101.11.4  "Impression normale"
  row 101.12.3  "Secure print"
  row 101.12.4  "Impression securisee"
  row 101.20.3  "Waiting"
  row 101.20.4  "En attente"
  row 101.21.3  "Printing"
  row 101.21.4  "Impression en cours"
  row 101.22.3  "Held"
  row 101.22.4  "Retenu"
  row 101.23.3  "Completed"
  row 101.23.4  "Termine"
  row 102.3.3   "Fax line 1"
  row 102.3.4   "Ligne fax 1"
  row 102.13.3  "Fax send"
  row 102.13.4  "Envoi de fax"
  row 102.20.3  "Waiting"
  row 102.20.4  "En attente"
  row 102.23.3  "Sent"
  row 102.23.4  "Envoye"
end

# Jobs.  Instance: job class (101 print, 102 fax), then the job id as a
# length and its octets.  The three job tables share their rows.
# jobEntry: 3 name, 4 type (1.3.6.1.4.1.253.8.58.2.N; 13 is not a known
# type), 5 origin code, 6 kind code (-1 unknown), 7 priority, 8 owner,
# 9 state (3 pending, 5 processing, 6 held, 17 completed), 10 copies.
table job 1.3.6.1.4.1.253.8.59.6.1.1
  columns 3:octet_str 4:object_id 5:integer 6:integer 7:integer 8:octet_str 9:integer 10:integer
  row 101.str(P0998)     "Minutes 2024-12-30.docx"   1.3.6.1.4.1.253.8.58.2.1  1 11 50 "alice" 17 1
  row 101.str(P0999)     "Poster A3"                 1.3.6.1.4.1.253.8.58.2.13 2 11 50 "bob"   17 2
  row 101.str(P1001)     "Quarterly report.pdf"      1.3.6.1.4.1.253.8.58.2.1  1 11 50 "carol" 5  2
  row 101.str(P1002)     "Invoice 2024-118"          1.3.6.1.4.1.253.8.58.2.1  2 11 50 "dave"  3  1
  row 101.str(P1003SEC)  "Payroll December"          1.3.6.1.4.1.253.8.58.2.2  1 12 80 "erin"  6  1
  row 102.str(F0201)     "Fax to +49 30 1234567"     1.3.6.1.4.1.253.8.58.2.5  3 -1 50 "frank" 17 1
  row 102.str(F0202)     "Fax to +33 1 23 45 67 89"  1.3.6.1.4.1.253.8.58.2.5  3 13 50 "grace" 3  1
end

# jobStatusEntry: 7 status code, 10 submitted (DateAndTime, 8 or 11 octets).
table jobStatus 1.3.6.1.4.1.253.8.59.10.1.1
  columns 7:integer 10:hex_str
  row 101.str(P0998)     23 07E80C1E11050C002B0100
  row 101.str(P0999)     29 07E80C1E12280000
  row 101.str(P1001)     21 07E80C1F001E2D002B0100
  row 101.str(P1002)     20 07E80C1F00200A00
  row 101.str(P1003SEC)  22 07E80C1F00210000
  row 102.str(F0201)     23 07E80C1E0F0000002B0100
  row 102.str(F0202)     20 07E80C1F00230000
end

# jobProgressEntry: 4 started, 5 impressions, 6 size in octets, 7 ended.
# A job that has not started or ended has an empty or all-zero time.
table jobProgress 1.3.6.1.4.1.253.8.59.16.1.1
  columns 4:hex_str 5:counter 6:gauge 7:hex_str
  row 101.str(P0998)     07E80C1E11051400 4  190412     07E80C1E11052900
  row 101.str(P0999)     07E80C1E12280500 2  48211877   07E80C1E12290300
  row 101.str(P1001)     07E80C1F001F0200 12 2500000000 0000000000000000
  row 101.str(P1002)     ""               0  84213      ""
  row 101.str(P1003SEC)  ""               0  1048576    ""
  row 102.str(F0201)     07E80C1E0F000300 3  61440      07E80C1E0F020000
  row 102.str(F0202)     ""               0  30720      ""
end

# Job cancel: writable for the print jobs that have not completed.  A SET of
# 1414 under "private" cancels the job.
table jobCancel 1.3.6.1.4.1.253.8.76.3.2.1
  columns 1:integer:rw
  row 101.str(P1001)     0
  row 101.str(P1002)     0
  row 101.str(P1003SEC)  0
end

# Private input tray column, one row per input tray, and a further column.
table privateInput 1.3.6.1.4.1.297.2.9999.43.8.2.1
  columns 2:integer 3:integer
  row 1.1  11 1
  row 1.2  12 1
  row 1.3  31 1
  row 1.4  14 0
  row 1.5  21 1
  row 1.6  41 0
end
