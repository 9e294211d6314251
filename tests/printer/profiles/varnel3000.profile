# Simulated Varnel 3000: a monochrome printer of another model.  Its
# sysObjectID continues the supported prefix's last sub-identifier with a
# further digit (...19.30), so it begins with the prefix's text but is not
# under it.  It has no private objects of the supported model.

model       Varnel 3000
sysObjectID 1.3.6.1.4.1.119.1.40.297.93.1.38.19.30
sysName     VARNEL3000-2F-WEST

scalar 1.3.6.1.2.1.25.2.2.0 integer 262144

table hrStorage 1.3.6.1.2.1.25.2.3.1
  columns 1:integer 2:object_id 3:octet_str 4:integer 5:integer 6:integer 7:counter
  row 1  1 1.3.6.1.2.1.25.2.1.2 "Main Memory" 1024 262144 90112 0
end

table hrDevice 1.3.6.1.2.1.25.3.2.1
  columns 1:integer 2:object_id 3:octet_str 4:object_id 5:integer 6:counter
  row 1   1  1.3.6.1.2.1.25.3.1.5 "Varnel 3000 Print Engine"  0.0 2 0
  row 10  10 1.3.6.1.2.1.25.3.1.3 "Firmware 3.0.1 (build 77)" 0.0 2 0
end

table hrPrinter 1.3.6.1.2.1.25.3.5.1
  columns 1:integer 2:hex_str
  row 1  3 00
end

table prtGeneral 1.3.6.1.2.1.43.5.1.1
  columns 1:counter 2:integer 3:integer 16:octet_str 17:octet_str
  row 1  3 1 3 "Varnel 3000" "VN30-0007731"
end

table prtLocalization 1.3.6.1.2.1.43.7.1.1
  columns 2:octet_str 3:octet_str 4:integer
  row 1.1  "en" "GB" 4
end

table prtInput 1.3.6.1.2.1.43.8.2.1
  columns 1:integer 2:integer 3:integer 4:integer 5:integer 6:integer 7:integer 8:integer 9:integer 10:integer 11:integer 12:octet_str 13:octet_str 14:octet_str 15:octet_str 16:octet_str 17:octet_str 18:octet_str 19:integer 20:integer 21:octet_str 22:octet_str 23:integer
  row 1.1  1 3 4 210000 297000 210000 297000 8 250 200 0 "A4 Plain" "Cassette" "Varnel" "" "" "" "Paper cassette (250 sheets)" 5 80 "stationery" "white" 1
  row 1.2  2 5 4 -2 -2 -2 -2 8 1 0 0 "" "Manual Feed" "Varnel" "" "" "" "Manual feed slot" 5 0 "stationery" "" 1
end

table prtOutput 1.3.6.1.2.1.43.9.2.1
  columns 1:integer 2:integer 3:integer 4:integer 5:integer 6:integer 7:octet_str 8:octet_str 9:octet_str 10:octet_str 11:octet_str 12:octet_str 13:integer 14:integer 15:integer 16:integer 17:integer 18:integer 19:integer 20:integer 21:integer 22:integer 23:integer 24:integer
  row 1.1  1 4 8 150 150 0 "Top Tray" "Varnel" "" "" "" "Top output tray, face down" 5 4 355600 215900 148000 100000 4 4 5 5 5 5
end

table prtMediaPath 1.3.6.1.2.1.43.13.4.1
  columns 1:integer 2:integer 3:integer 4:integer 5:integer 6:integer 7:integer 8:integer 9:integer 10:octet_str 11:integer
  row 1.1  1 8 4 1800 355600 215900 148000 100000 5 "Simplex path" 0
end

table prtMarkerSupplies 1.3.6.1.2.1.43.11.1.1
  columns 1:integer 2:integer 3:integer 4:integer 5:integer 6:octet_str 7:integer 8:integer 9:integer
  row 1.1  1 1 1 3 3 "Toner Cartridge" 19 100 64
end

table prtAlert 1.3.6.1.2.1.43.18.1.1
  columns 1:integer 2:integer 3:integer 4:integer 5:integer 6:integer 7:integer 8:octet_str 9:timeticks
  row 1.1  1 4 3 8 2 0 808 "Manual feed: no paper" 5000
end
