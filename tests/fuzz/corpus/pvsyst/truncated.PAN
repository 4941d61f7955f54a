PVObject_=pvModule
  Comment=PV module	data sheet 2021
  Version=7.2.11
  Flags=$00900243

  PVObject_Commercial=pvCommercial
    Comment=www.example.net
    Flags=$0041
    Manufacturer=Norvela Solar
    Model=NV-330M-72
    DataSource=Manufacturer 2021
    YearBeg=2021
    NPieces=100
    PriceDate=02/03/21 10:22
    Currency=EUR
    Remarks, Count=3
      Str_1=Frame: anodised aluminium
      Str_2=Protection: -40 - +85°C
      Str_3=Connector: own type
    End of Remarks
  End of PVObject pvCommercial

  Technol=mtSiMono
  NCelS=72
  NCelP=1
  NDiode=3
  SubModuleLayout=slTwinHalfCells
  FrontSurface=fsARCoating
  Width=0.992
  Height=1.956
  Depth=0.040
  Weight=22.50
  GRef=1000
  TRef=25.0
  PNom=330.0
  PNomTolLow=0.00
  PNomTolUp=3.00
  BifacialityFactor=0.700
  LIDLoss=0.00
  Isc=9.113
  muISC=4.37
  Voc=45.10
  muVocSpec=-144.3
  Imp=8.830
  Vmp=37.40
  BDiode=1.000
  LRSerie=0.04
  LRShunt=0
  Rp_0=1800.00
  Rp_Exp=5.50
  RSerie=0.292
  Gamma=0.969
  muGamma=-0.0004
  